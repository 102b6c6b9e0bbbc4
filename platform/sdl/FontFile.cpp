#include "platform/sdl/FontFile.h"

#include <SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <vector>

namespace pf {

namespace {

constexpr int kMaxSide = 8192;  // pixels on a side of a text's picture, at most

std::string Reason(FT_Error e) {
    if (const char* s = FT_Error_String(e)) return s;  // when the library carries its messages
    switch (e) {
        case FT_Err_Cannot_Open_Resource:
            return "cannot be opened";
        case FT_Err_Unknown_File_Format:
            return "not a font file";
        case FT_Err_Invalid_File_Format:
            return "a broken font file";
        case FT_Err_Out_Of_Memory:
            return "out of memory";
        default:
            return "FreeType error " + std::to_string(e);
    }
}

// 26.6 fixed point to whole pixels.
int Floor26(FT_Pos v) {
    return static_cast<int>(v >> 6);
}
int Ceil26(FT_Pos v) {
    return static_cast<int>((v + 63) >> 6);
}

// The code point at `i`, moving `i` past it. A malformed or cut sequence is U+FFFD for its first byte.
char32_t NextCodePoint(const std::string& s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + extra >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (c < kLeast[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += extra + 1;
    return c;
}

// FreeType reads the font through SDL's file access, which also reaches the files packed with an Android
// app. A read of no bytes is a seek: zero when it worked.
unsigned long ReadFont(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
    auto* file = static_cast<SDL_RWops*>(stream->descriptor.pointer);
    if (SDL_RWseek(file, static_cast<Sint64>(offset), RW_SEEK_SET) < 0) return count == 0 ? 1 : 0;
    return count == 0 ? 0 : static_cast<unsigned long>(SDL_RWread(file, buffer, 1, count));
}
void CloseFont(FT_Stream stream) {
    SDL_RWclose(static_cast<SDL_RWops*>(stream->descriptor.pointer));
}

// A glyph of the laid-out text: its outline, and where its origin sits in the picture without outline.
struct Placed {
    FT_Glyph glyph = nullptr;
    int x = 0, y = 0;
};

// Coverage of a rendered glyph into the alpha of a white picture; overlapping glyphs keep the larger.
void Blit(RgbaImage& img, const FT_Bitmap& bm, int left, int top) {
    for (unsigned row = 0; row < bm.rows; ++row) {
        const int y = top + static_cast<int>(row);
        if (y < 0 || y >= img.height) continue;
        const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
        for (unsigned col = 0; col < bm.width; ++col) {
            const int x = left + static_cast<int>(col);
            if (x < 0 || x >= img.width || src[col] == 0) continue;
            uint8_t* p = img.at(x, y);
            p[3] = std::max(p[3], src[col]);
        }
    }
}

}  // namespace

struct FontFile::Impl {
    FT_Library library = nullptr;
    FT_StreamRec stream{};  // the open file, closed by FreeType with the face
    FT_Face face = nullptr;
    FT_Stroker stroker = nullptr;
    int px = 0;  // the size the face is set to; 0 when unknown
    int ascent = 0, height = 0, lineSkip = 0;

    ~Impl() {
        if (stroker) FT_Stroker_Done(stroker);
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }

    bool SetSize(int size, std::string& error) {
        if (size == px) return true;
        px = 0;
        if (FT_Error e = FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size))) {
            error = "cannot set the size to " + std::to_string(size) + " px (" + Reason(e) + ")";
            return false;
        }
        const FT_Fixed scale = face->size->metrics.y_scale;
        ascent = Ceil26(FT_MulFix(face->ascender, scale));
        height = std::max(1, Ceil26(FT_MulFix(face->ascender - face->descender, scale)));
        lineSkip = std::max(1, Ceil26(FT_MulFix(face->height, scale)));
        px = size;
        return true;
    }
};

FontFile::FontFile(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
FontFile::~FontFile() = default;

std::unique_ptr<FontFile> FontFile::Open(const std::string& path, std::string& error) {
    auto impl = std::make_unique<Impl>();
    if (FT_Error e = FT_Init_FreeType(&impl->library)) {
        error = "FreeType does not start (" + Reason(e) + ")";
        return nullptr;
    }
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    const Sint64 size = file ? SDL_RWsize(file) : -1;
    if (!file || size <= 0) {
        if (file) SDL_RWclose(file);
        error = Reason(FT_Err_Cannot_Open_Resource);
        return nullptr;
    }
    impl->stream.size = static_cast<unsigned long>(size);
    impl->stream.descriptor.pointer = file;
    impl->stream.read = ReadFont;
    impl->stream.close = CloseFont;
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = &impl->stream;
    // From here FreeType owns the file: it closes it with the face, or at once when it is no font.
    if (FT_Error e = FT_Open_Face(impl->library, &args, 0, &impl->face)) {
        impl->face = nullptr;
        error = Reason(e);
        return nullptr;
    }
    if (!FT_IS_SCALABLE(impl->face)) {
        error = "not a scalable font";
        return nullptr;
    }
    FT_Select_Charmap(impl->face, FT_ENCODING_UNICODE);
    if (FT_Error e = FT_Stroker_New(impl->library, &impl->stroker)) {
        impl->stroker = nullptr;
        error = Reason(e);
        return nullptr;
    }
    return std::unique_ptr<FontFile>(new FontFile(std::move(impl)));
}

RgbaImage FontFile::Render(const std::string& text, int px, int outline, int align, std::string& error) {
    Impl& f = *impl_;
    if (text.empty() || !f.SetSize(px, error)) return {};
    FT_Face face = f.face;
    const bool kerned = FT_HAS_KERNING(face);

    // Lay the lines out: pen positions in 26.6, each glyph's origin on a whole pixel.
    std::vector<Placed> placed;
    struct Line {
        size_t first = 0, end = 0;
        int width = 0;
    };
    std::vector<Line> lines(1);
    int minX = 0;
    FT_Pos pen = 0;
    FT_UInt previous = 0;
    for (size_t i = 0; i < text.size();) {
        const char32_t c = NextCodePoint(text, i);
        if (c == '\n') {
            lines.back().end = placed.size();
            lines.push_back({placed.size(), placed.size(), 0});
            pen = 0;
            previous = 0;
            continue;
        }
        if (c < 0x20 || c == 0x7F) continue;
        const FT_UInt index = FT_Get_Char_Index(face, c);
        if (kerned && previous && index) {
            FT_Vector k{};
            if (FT_Get_Kerning(face, previous, index, FT_KERNING_UNFITTED, &k) == 0) pen += k.x;
        }
        previous = index;
        if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0) continue;
        const FT_Glyph_Metrics& m = face->glyph->metrics;
        const int x = Floor26(pen + 32);
        Placed p;
        p.x = x;
        p.y = static_cast<int>(lines.size() - 1);
        if (FT_Get_Glyph(face->glyph, &p.glyph) == 0) placed.push_back(p);
        // The line reaches to the end of its last advance or of its last glyph's ink, whichever is further.
        Line& line = lines.back();
        line.width = std::max(
            {line.width, Ceil26(pen + face->glyph->advance.x), x + Ceil26(m.horiBearingX + m.width)});
        minX = std::min(minX, x + Floor26(m.horiBearingX));
        pen += face->glyph->advance.x;
    }
    lines.back().end = placed.size();

    int width = 0;
    for (const Line& l : lines) width = std::max(width, l.width - minX);
    const int o = std::max(0, outline);
    const int height = f.height + static_cast<int>(lines.size() - 1) * f.lineSkip;
    if (width + 2 * o > kMaxSide || height + 2 * o > kMaxSide) {
        // No texture is that large: said, rather than the picture allocated.
        for (Placed& p : placed) FT_Done_Glyph(p.glyph);
        error = "a text of " + std::to_string(width + 2 * o) + " x " + std::to_string(height + 2 * o) +
                " px is too large to draw";
        return {};
    }
    RgbaImage img;
    if (width > 0) {
        img = RgbaImage(width + 2 * o, height + 2 * o);
        for (size_t i = 0; i < img.rgba.size(); i += 4) img.rgba[i] = img.rgba[i + 1] = img.rgba[i + 2] = 255;
        if (o > 0)
            FT_Stroker_Set(f.stroker, static_cast<FT_Fixed>(o) * 64, FT_STROKER_LINECAP_ROUND,
                           FT_STROKER_LINEJOIN_ROUND, 0);
    }
    for (const Line& line : lines) {
        const int free = width - (line.width - minX);
        const int dx = o - minX + (align == 1 ? free / 2 : align == 2 ? free : 0);
        for (size_t k = line.first; k < line.end; ++k) {
            Placed& p = placed[k];
            const int baseline = o + f.ascent + p.y * f.lineSkip;
            auto draw = [&](FT_Glyph& g) {
                if (FT_Glyph_To_Bitmap(&g, FT_RENDER_MODE_NORMAL, nullptr, true) != 0) return;
                const auto* bitmap = reinterpret_cast<FT_BitmapGlyph>(g);
                Blit(img, bitmap->bitmap, dx + p.x + bitmap->left, baseline - bitmap->top);
            };
            // Grown: the glyph and a band of the outline's width along both sides of every contour, so
            // a counter narrower than the band fills up rather than turning inside out.
            FT_Glyph band = nullptr;
            if (!img.empty() && o > 0 && FT_Glyph_Copy(p.glyph, &band) == 0) {
                if (FT_Glyph_Stroke(&band, f.stroker, true) == 0) draw(band);
                FT_Done_Glyph(band);
            }
            if (!img.empty()) draw(p.glyph);
            FT_Done_Glyph(p.glyph);
        }
    }
    return img;
}

}  // namespace pf
