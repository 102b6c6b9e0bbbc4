// PNG files of pictures: what is written reads back byte for byte, and every bad file or path is refused
// with its path in the reason, leaving the caller's picture and the file system as they were.
#include "platform/render/PngFile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/platform/storage/TempDir.h"

using namespace pf;
using pftest::ReadAll;
using pftest::TempDir;
using pftest::WriteAll;

namespace {

// 5 x 3 with every channel varying, alpha from clear to opaque (colour kept under clear pixels too).
RgbaImage Sample() {
    RgbaImage img(5, 3);
    for (size_t i = 0; i < img.rgba.size(); ++i) img.rgba[i] = static_cast<uint8_t>(i * 37 + 11);
    img.at(0, 0)[3] = 0;
    img.at(4, 2)[3] = 255;
    return img;
}

TEST(PngFile, WritesAPictureThatReadsBackByteForByte) {
    const TempDir dir;
    const std::string path = (dir / "sample.png").string();
    std::string error;
    WriteAll(path, "an older picture");
    ASSERT_TRUE(SavePng(Sample(), path, error)) << error;
    EXPECT_EQ(ReadAll(path).substr(1, 3), "PNG");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"sample.png"}) << "no temporary file is left";

    RgbaImage back;
    ASSERT_TRUE(LoadPng(path, back, error)) << error;
    EXPECT_EQ(back.width, 5);
    EXPECT_EQ(back.height, 3);
    EXPECT_EQ(back.rgba, Sample().rgba);
}

TEST(PngFile, RefusesBadFilesAndLeavesThePictureAsItWas) {
    const TempDir dir;
    std::string error;
    const std::string good = (dir / "good.png").string();
    ASSERT_TRUE(SavePng(Sample(), good, error)) << error;
    const std::string bytes = ReadAll(good);
    std::string flipped = bytes;
    flipped[flipped.size() - 20] ^= 0x5a;  // inside the image data: its checksum no longer matches
    RgbaImage wide(kMaxPngSide + 1, 1), tall(1, kMaxPngSide + 1);
    ASSERT_TRUE(SavePng(wide, (dir / "wide.png").string(), error)) << error;
    ASSERT_TRUE(SavePng(tall, (dir / "tall.png").string(), error)) << error;

    struct Case {
        const char* name;
        std::string contents;  // written first unless empty
        const char* reason;    // a part of the error
    };
    const Case cases[] = {
        {"missing.png", "", "missing.png"},
        {"empty.png", "", "empty.png"},
        {"text.png", "not a picture at all, just some words\n", "text.png"},
        {"header_only.png", bytes.substr(0, 8), "header_only.png"},
        {"truncated.png", bytes.substr(0, bytes.size() / 2), "truncated.png"},
        {"flipped.png", flipped, "flipped.png"},
        {"wide.png", "", "more than 8192 on a side"},
        {"tall.png", "", "more than 8192 on a side"},
    };
    WriteAll(dir / "empty.png", "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (dir / c.name).string();
        if (!c.contents.empty()) WriteAll(path, c.contents);
        RgbaImage kept(1, 1);
        kept.rgba = {1, 2, 3, 4};
        error.clear();
        EXPECT_FALSE(LoadPng(path, kept, error));
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(kept.width, 1);
        EXPECT_EQ(kept.rgba, (std::vector<uint8_t>{1, 2, 3, 4}));
    }
}

TEST(PngFile, RefusesPathsItCannotWriteAndLeavesNoTemporaryFile) {
    const TempDir dir;
    std::filesystem::create_directory(dir / "taken");
    struct Case {
        const char* name;
        std::string path;
        RgbaImage image;
    };
    const Case cases[] = {
        {"no such folder", (dir / "missing" / "shot.png").string(), Sample()},
        {"a folder in the way", (dir / "taken").string(), Sample()},
        {"empty picture", (dir / "empty.png").string(), RgbaImage()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(SavePng(c.image, c.path, error));
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
    }
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"taken"});
    EXPECT_TRUE(std::filesystem::is_empty(dir / "taken"));
}

}  // namespace
