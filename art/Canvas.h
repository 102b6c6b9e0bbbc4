// The painter's surface: a float RGBA buffer (premultiplied) that signed-distance shapes are composited
// onto with anti-aliased edges, soft shadows and gradients; ToImage() converts it to an 8-bit RgbaImage.
#pragma once
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "art/Paint.h"
#include "platform/core/RunOnThreads.h"
#include "platform/render/RgbaImage.h"

namespace pf::art {

// A pixel rectangle [x0, x1) x [y0, y1) that limits where a shape is evaluated.
struct Bounds {
    int x0 = 0, y0 = 0, x1 = 1 << 30, y1 = 1 << 30;
};

inline Bounds Around(float cx, float cy, float rx, float ry) {
    return {static_cast<int>(std::floor(cx - rx)) - 2, static_cast<int>(std::floor(cy - ry)) - 2,
            static_cast<int>(std::ceil(cx + rx)) + 3, static_cast<int>(std::ceil(cy + ry)) + 3};
}

class Canvas {
  public:
    Canvas(int w, int h) : Canvas(w, h, 0, h) {}
    // A band of a w x h picture: only rows [firstRow, firstRow + rows) are held and painted, the rest of
    // every shape is skipped. Painting the same shapes band by band gives the same pixels as one canvas,
    // in a fraction of the memory.
    Canvas(int w, int h, int firstRow, int rows)
        : w_(std::max(w, 1)),
          h_(std::max(h, 1)),
          row0_(std::clamp(firstRow, 0, h_ - 1)),
          rows_(std::clamp(rows, 1, h_ - row0_)),
          px_(static_cast<size_t>(w_) * rows_, Rgba{0, 0, 0, 0}) {}
    // The whole picture's size (painters lay out shapes by it).
    int width() const { return w_; }
    int height() const { return h_; }
    int firstRow() const { return row0_; }
    int rows() const { return rows_; }

    // Composites the shape `sdf` painted by `paint(x, y)` (a straight-alpha Rgba) over the canvas.
    // `soft` is the width of the edge ramp in pixels: 1 is a crisp anti-aliased edge.
    template <class Sdf, class PaintFn>
    void Fill(const Sdf& sdf, const PaintFn& paint, float soft = 1.0f, Bounds b = {}) {
        Clip(b);
        for (int y = b.y0; y < b.y1; ++y)
            for (int x = b.x0; x < b.x1; ++x) {
                float fx = x + 0.5f, fy = y + 0.5f;
                float cov = Clamp01(0.5f - sdf(fx, fy) / soft);
                if (cov <= 0) continue;
                Blend(x, y, paint(fx, fy), cov);
            }
    }
    template <class Sdf>
    void FillColor(const Sdf& sdf, Rgba c, float soft = 1.0f, Bounds b = {}) {
        Fill(
            sdf, [c](float, float) { return c; }, soft, b);
    }

    // A blurred copy of the shape: coverage falls off over `blur` pixels on both sides of the edge.
    template <class Sdf>
    void Shadow(const Sdf& sdf, float blur, Rgba c, Bounds b = {}) {
        Clip(b);
        for (int y = b.y0; y < b.y1; ++y)
            for (int x = b.x0; x < b.x1; ++x) {
                float d = sdf(x + 0.5f, y + 0.5f);
                float cov = 1.0f - Smoothstep(-blur, blur, d);
                if (cov <= 0) continue;
                Blend(x, y, c, cov);
            }
    }

    // Cuts the shape out: what was painted there becomes transparent.
    template <class Sdf>
    void Erase(const Sdf& sdf, float soft = 1.0f, Bounds b = {}) {
        Clip(b);
        for (int y = b.y0; y < b.y1; ++y)
            for (int x = b.x0; x < b.x1; ++x) {
                float cov = Clamp01(0.5f - sdf(x + 0.5f, y + 0.5f) / soft);
                if (cov <= 0) continue;
                Rgba& p = px_[Index(x, y)];
                float k = 1 - cov;
                p = {p.r * k, p.g * k, p.b * k, p.a * k};
            }
    }

    // Paints only where the canvas already has coverage, weighted by it (a wash over what is there).
    template <class PaintFn>
    void Wash(const PaintFn& paint, Bounds b = {}) {
        Clip(b);
        for (int y = b.y0; y < b.y1; ++y)
            for (int x = b.x0; x < b.x1; ++x) {
                Rgba& p = px_[Index(x, y)];
                if (p.a <= 0) continue;
                Rgba c = paint(x + 0.5f, y + 0.5f);
                float k = c.a;
                // Blend over, but keep the pixel's own alpha.
                p.r = p.r * (1 - k) + c.r * k * p.a;
                p.g = p.g * (1 - k) + c.g * k * p.a;
                p.b = p.b * (1 - k) + c.b * k * p.a;
            }
    }

    void Blend(int x, int y, Rgba c, float cov) {
        Rgba& p = px_[Index(x, y)];
        float a = c.a * cov;
        float k = 1 - a;
        p = {c.r * a + p.r * k, c.g * a + p.g * k, c.b * a + p.b * k, a + p.a * k};
    }

    // Straight-alpha colour of a pixel.
    Rgba At(int x, int y) const {
        const Rgba& p = px_[Index(x, y)];
        if (p.a <= 0) return {0, 0, 0, 0};
        return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
    }

    // 8-bit straight alpha of the rows held (width() x rows()). Fully transparent pixels take the colour of
    // their painted neighbours (up to kBleed pixels away), so a texture filtered bilinearly shows no dark
    // fringe at its edges. Turning the pixels into bytes uses the canvas up (it is done in place).
    RgbaImage ToImage() &&;
    static constexpr int kBleed = 2;

  private:
    size_t Index(int x, int y) const { return static_cast<size_t>(y - row0_) * w_ + x; }
    void Clip(Bounds& b) const {
        b.x0 = std::max(b.x0, 0);
        b.y0 = std::max(b.y0, row0_);
        b.x1 = std::min(b.x1, w_);
        b.y1 = std::min(b.y1, row0_ + rows_);
    }
    int w_, h_;
    int row0_, rows_;
    std::vector<Rgba> px_;
};

// Paints a w x h picture with `paint(Canvas&)` (which returns false when it has nothing to paint, and
// must only draw through the canvas) band by band when it is large, so a big picture never holds its
// float canvas whole. The bands are painted on several threads at once (`paint` is called from each),
// each band a fraction of one band's size, so the float canvases held at a time stay the same; a
// picture of more than one such band (a hand, a board) is shared out so. Returns an empty image when
// `paint` declined.
template <class PaintFn>
RgbaImage PaintBanded(int w, int h, const PaintFn& paint) {
    constexpr int kBandPixels = 128 * 1024;
    w = std::max(w, 1);
    h = std::max(h, 1);
    const int rows = std::max(32, kBandPixels / BatchThreads() / w);
    if (h <= rows + 2 * Canvas::kBleed) {
        Canvas c(w, h);
        return paint(c) ? std::move(c).ToImage() : RgbaImage();
    }
    RgbaImage out(w, h);
    const bool painted = RunOnThreads((h + rows - 1) / rows, BatchThreads(), [&](int i) {
        const int y0 = i * rows, y1 = std::min(h, y0 + rows);
        // The colour bleed reaches kBleed rows: paint that much beyond the band on both sides.
        const int from = std::max(0, y0 - Canvas::kBleed), to = std::min(h, y1 + Canvas::kBleed);
        Canvas c(w, h, from, to - from);
        if (!paint(c)) return false;
        RgbaImage part = std::move(c).ToImage();
        std::copy(part.rgba.begin() + static_cast<size_t>(y0 - from) * w * 4,
                  part.rgba.begin() + static_cast<size_t>(y1 - from) * w * 4,
                  out.rgba.begin() + static_cast<size_t>(y0) * w * 4);
        return true;
    });
    return painted ? out : RgbaImage();
}

// Blurs the alpha of `src` (three box passes, close to a Gaussian of the given radius) into a black
// shadow image `pad` pixels larger on every side. With `shrink` > 1 the shadow is made at 1/shrink of
// the resolution, for a blurred silhouette carries no detail the smaller image loses: each of its pixels
// is the mean of shrink x shrink pixels of `src` (the last row and column may reach past its edge), it is
// ceil(w / shrink) + 2 ceil(pad / shrink) pixels wide (and the same for the height), and its blur is
// chosen so that, stretched back over the same rectangle with linear filtering, it is as soft as the
// full-resolution one.
RgbaImage MakeShadowImage(const RgbaImage& src, int radius, int pad, int shrink = 1);

}  // namespace pf::art
