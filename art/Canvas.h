// The painter's surface: a float RGBA buffer (premultiplied) that signed-distance shapes are composited
// onto with anti-aliased edges, soft shadows and gradients; ToImage() converts it to an 8-bit RgbaImage.
#pragma once
#include <algorithm>
#include <cmath>
#include <vector>

#include "art/Paint.h"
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
    Canvas(int w, int h)
        : w_(std::max(w, 1)), h_(std::max(h, 1)), px_(static_cast<size_t>(w_) * h_, Rgba{0, 0, 0, 0}) {}
    int width() const { return w_; }
    int height() const { return h_; }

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

    // 8-bit straight alpha. Fully transparent pixels take the colour of their painted neighbours, so a
    // texture filtered bilinearly shows no dark fringe at its edges.
    RgbaImage ToImage() const;

  private:
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * w_ + x; }
    void Clip(Bounds& b) const {
        b.x0 = std::max(b.x0, 0);
        b.y0 = std::max(b.y0, 0);
        b.x1 = std::min(b.x1, w_);
        b.y1 = std::min(b.y1, h_);
    }
    int w_, h_;
    std::vector<Rgba> px_;
};

// Blurs the alpha of `src` (three box passes, close to a Gaussian of the given radius) into a black
// shadow image `pad` pixels larger on every side.
RgbaImage MakeShadowImage(const RgbaImage& src, int radius, int pad);

}  // namespace pf::art
