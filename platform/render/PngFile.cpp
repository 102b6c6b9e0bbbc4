/*
 * Converts between RgbaImage and PNG files through libpng's simplified API, which works on one
 * packed RGBA buffer. The result is handed over as the last step, by rename when saving and by
 * move when loading. Until then only a temporary file or a local image has changed.
 */
#include "platform/render/PngFile.h"

#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace pf {

namespace {

// libpng's simplified API reports its failures in the image's message; a short read is its "Read Error".
std::string Reason(const png_image& image) {
    std::string message = image.message[0] ? image.message : "unknown libpng error";
    if (message == "Read Error") return "the file ends early or cannot be read (" + message + ")";
    return message;
}

}  // namespace

bool SavePng(const RgbaImage& image, const std::string& path, std::string& error) {
    if (image.empty()) {
        error = "saving " + path + ": empty image";
        return false;
    }
    // libpng gets a bare pointer and reads width * height * 4 bytes from it, so a shorter vector
    // would be read past its end. The cast makes the product size_t instead of int.
    if (image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        error = "saving " + path + ": the pixels do not match the image's size";
        return false;
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    // The process id keeps two processes saving to the same path off each other's temporary file,
    // and the shared directory lets the rename replace the target in one step.
    const std::string temp = path + "." + std::to_string(getpid()) + ".tmp";
    if (!png_image_write_to_file(&png, temp.c_str(), 0, image.rgba.data(), 0, nullptr)) {
        error = "saving " + path + ": " + Reason(png);
        png_image_free(&png);
        std::remove(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        error = "saving " + path + ": " + std::strerror(errno);
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

bool LoadPng(const std::string& path, RgbaImage& out, std::string& error) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        error = "loading " + path + ": " + Reason(png);
        png_image_free(&png);
        return false;
    }
    // Only the header has been read here. The limit bounds the buffer allocated below: 8192 x 8192
    // pixels of 4 bytes are 256 MiB.
    if (png.width > kMaxPngSide || png.height > kMaxPngSide) {
        error = "loading " + path + ": " + std::to_string(png.width) + " x " + std::to_string(png.height) +
                " pixels, more than " + std::to_string(kMaxPngSide) + " on a side";
        png_image_free(&png);
        return false;
    }
    png.format = PNG_FORMAT_RGBA;
    RgbaImage image(static_cast<int>(png.width), static_cast<int>(png.height));
    if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
        error = "loading " + path + ": " + Reason(png);
        png_image_free(&png);
        return false;
    }
    out = std::move(image);
    return true;
}

}  // namespace pf
