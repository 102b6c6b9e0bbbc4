#include "art/Canvas.h"

#include <cstdint>

namespace pf::art {

namespace {
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f));
}

// One box-blur pass of radius r along a line of n values, `stride` apart, in place (`tmp` holds the line).
void BoxBlurLine(float* line, size_t stride, int n, int r, std::vector<float>& tmp) {
    tmp.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) tmp[i] = line[i * stride];
    float inv = 1.0f / (2 * r + 1);
    float sum = 0;
    for (int x = -r; x <= r; ++x) sum += (x >= 0 && x < n) ? tmp[x] : 0;
    for (int x = 0; x < n; ++x) {
        line[x * stride] = sum * inv;
        int add = x + r + 1, sub = x - r;
        if (add < n) sum += tmp[add];
        if (sub >= 0) sum -= tmp[sub];
    }
}
}  // namespace

RgbaImage Canvas::ToImage() && {
    RgbaImage img(w_, rows_);
    // The colours are made straight in place: a picture's pixels are held once, not twice, while it is
    // turned into bytes. The alpha stays as painted; only colours of pixels too clear to carry one are
    // dropped (and bled into below).
    std::vector<uint8_t> known(px_.size());
    for (size_t i = 0; i < px_.size(); ++i) {
        Rgba& p = px_[i];
        if (p.a > 1.0f / 512) {
            p = {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
            known[i] = 1;
        } else {
            p = {0, 0, 0, p.a};
        }
    }
    // Bleed colour two pixels outwards into the transparent area. A pass writes only pixels it has not
    // known yet and reads only the ones it knew before it began, so it can work in place.
    const int y0 = row0_, y1 = row0_ + rows_;
    for (int pass = 0; pass < kBleed; ++pass) {
        std::vector<uint8_t> next = known;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < w_; ++x) {
                size_t i = Index(x, y);
                if (known[i]) continue;
                float r = 0, g = 0, b = 0;
                int n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < y0 || nx >= w_ || ny >= y1) continue;
                        size_t j = Index(nx, ny);
                        if (!known[j]) continue;
                        r += px_[j].r, g += px_[j].g, b += px_[j].b, ++n;
                    }
                if (n) {
                    px_[i] = {r / n, g / n, b / n, px_[i].a};
                    next[i] = 1;
                }
            }
        known.swap(next);
    }
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < w_; ++x) {
            const Rgba& s = px_[Index(x, y)];
            uint8_t* o = img.at(x, y - y0);
            o[0] = ToByte(s.r), o[1] = ToByte(s.g), o[2] = ToByte(s.b), o[3] = ToByte(s.a);
        }
    return img;
}

RgbaImage MakeShadowImage(const RgbaImage& src, int radius, int pad, int shrink) {
    const int f = std::max(1, shrink);
    const int sw = (src.width + f - 1) / f, sh = (src.height + f - 1) / f, p = (std::max(0, pad) + f - 1) / f;
    const int w = sw + 2 * p, h = sh + 2 * p;
    std::vector<float> a(static_cast<size_t>(w) * h, 0.0f);
    const float whole = 255.0f * static_cast<float>(f * f);
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x)
            a[static_cast<size_t>(y / f + p) * w + x / f + p] += src.at(x, y)[3];
    for (float& v : a) v /= whole;
    // Three passes of radius r spread like a Gaussian of variance r(r + 1) (each pass adds r(r + 1) / 3).
    const int r = std::max(1, radius / 2);
    int passes[3] = {r, r, r};
    if (f > 1) {
        // The same spread in the smaller image's pixels, less what averaging the blocks and stretching
        // the image back (a box of f and a tent of 2f source pixels) already add: pass radii whose
        // variances sum closest to it.
        const float want = std::max(0.0f, static_cast<float>(r * (r + 1)) / (f * f) - 0.25f);
        float best = 1e9f;
        for (int r3 = 0; r3 <= 64; ++r3)
            for (int r2 = 0; r2 <= r3; ++r2)
                for (int r1 = 0; r1 <= r2; ++r1) {
                    float err = std::fabs((r1 * (r1 + 1) + r2 * (r2 + 1) + r3 * (r3 + 1)) / 3.0f - want);
                    if (err < best) best = err, passes[0] = r1, passes[1] = r2, passes[2] = r3;
                }
    }
    // Rows, then columns, each line blurred in place: one plane of the shadow's size at a time.
    std::vector<float> line;
    for (int y = 0; y < h; ++y)
        for (int pr : passes)
            if (pr > 0) BoxBlurLine(&a[static_cast<size_t>(y) * w], 1, w, pr, line);
    for (int x = 0; x < w; ++x)
        for (int pr : passes)
            if (pr > 0) BoxBlurLine(&a[x], static_cast<size_t>(w), h, pr, line);
    RgbaImage out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out.at(x, y)[3] = ToByte(a[static_cast<size_t>(y) * w + x]);
    return out;
}

}  // namespace pf::art
