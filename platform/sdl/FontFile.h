// One TrueType font file opened with FreeType, and texts laid out and rasterized with it: white on
// transparent, lines broken at '\n' and aligned, glyph pairs kerned, light hinting (vertical only, so
// the shapes keep their width). A text can be rendered grown by an outline, the soft shadow behind a
// light text. The window's texts need nothing more, so no shaping library is loaded for them.
// Not thread-safe: one thread at a time (the text cache's, the main thread).
#pragma once
#include <memory>
#include <string>

#include "platform/render/RgbaImage.h"

namespace pf {

class FontFile {
  public:
    // Opens the file; nullptr when it cannot be read as a font, with the reason in `error`.
    static std::unique_ptr<FontFile> Open(const std::string& path, std::string& error);
    ~FontFile();
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    // `text` (UTF-8; a bad byte shows as U+FFFD) at `px` pixels to the em. `align`: 0 left, 1 centre,
    // 2 right, for the lines of a text of several. With `outline` > 0 every glyph is grown by that many
    // pixels with round joins and the picture is that much larger on every side, its glyphs exactly over
    // those of the picture without. The picture is as wide as the widest line and as tall as one line's
    // ascent and descent plus a line gap for each further line. Empty for an empty text, or when the font
    // cannot be set to the size or the picture would be over 8192 pixels on a side (`error` says why).
    RgbaImage Render(const std::string& text, int px, int outline, int align, std::string& error);

  private:
    struct Impl;
    explicit FontFile(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace pf
