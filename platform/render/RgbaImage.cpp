#include "platform/render/RgbaImage.h"

#include <algorithm>
#include <cmath>

namespace pf {

namespace {
// The source pixels each of `n` target pixels covers when `src` pixels are spread over them: for target
// pixel i, the first source pixel, and its weights in order (they sum to 1).
struct Span {
    int first = 0;
    std::vector<float> weights;
};
std::vector<Span> Spans(int src, int n) {
    std::vector<Span> out(static_cast<size_t>(n));
    // Source pixels per target pixel. With src 5 and n 2 it is 2.5: target 0 takes pixels 0 to 2
    // with weights 0.4, 0.4, 0.2, and target 1 starts at pixel 2 with 0.2, 0.4, 0.4.
    const double step = static_cast<double>(src) / n;
    for (int i = 0; i < n; ++i) {
        const double a = i * step, b = (i + 1) * step;
        Span& s = out[static_cast<size_t>(i)];
        s.first = static_cast<int>(std::floor(a));
        for (int p = s.first; p < src && p < b; ++p) {
            const double cover = std::min<double>(b, p + 1) - std::max<double>(a, p);
            if (cover > 0) s.weights.push_back(static_cast<float>(cover / step));
        }
    }
    return out;
}
}  // namespace

RgbaImage Letterbox(const RgbaImage& picture, int w, int h, const uint8_t bar[3]) {
    RgbaImage out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = out.at(x, y);
            p[0] = bar[0], p[1] = bar[1], p[2] = bar[2], p[3] = 255;
        }
    // Leaves just the bars, and keeps the divisions below from a zero size.
    if (picture.empty()) return out;
    // The smaller ratio lets both sides fit: 200 x 100 into 100 x 100 gives 0.5, so 100 x 50 with
    // 25 rows of bar above and below.
    const double scale =
        std::min(static_cast<double>(w) / picture.width, static_cast<double>(h) / picture.height);
    // A very thin picture could round to 0, so each side keeps at least one pixel. This needs w
    // and h of at least 1.
    const int dw = std::clamp(static_cast<int>(std::lround(picture.width * scale)), 1, w);
    const int dh = std::clamp(static_cast<int>(std::lround(picture.height * scale)), 1, h);
    const int ox = (w - dw) / 2, oy = (h - dh) / 2;
    const std::vector<Span> xs = Spans(picture.width, dw), ys = Spans(picture.height, dh);
    // Rows first, into floats, then columns.
    std::vector<float> rows(static_cast<size_t>(dw) * picture.height * 3);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < dw; ++x) {
            const Span& s = xs[static_cast<size_t>(x)];
            float* d = &rows[(static_cast<size_t>(y) * dw + x) * 3];
            for (size_t k = 0; k < s.weights.size(); ++k) {
                const uint8_t* q = picture.at(s.first + static_cast<int>(k), y);
                for (int c = 0; c < 3; ++c) d[c] += s.weights[k] * q[c];
            }
        }
    for (int y = 0; y < dh; ++y) {
        const Span& s = ys[static_cast<size_t>(y)];
        for (int x = 0; x < dw; ++x) {
            float sum[3] = {0, 0, 0};
            for (size_t k = 0; k < s.weights.size(); ++k) {
                const float* q = &rows[(static_cast<size_t>(s.first + static_cast<int>(k)) * dw + x) * 3];
                for (int c = 0; c < 3; ++c) sum[c] += s.weights[k] * q[c];
            }
            uint8_t* p = out.at(ox + x, oy + y);
            // Rounding happens only here, once per channel, since the first pass stays in floats.
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<uint8_t>(std::clamp(std::lround(sum[c]), 0L, 255L));
        }
    }
    return out;
}

RgbaImage MakePlaceholder(int w, int h) {
    RgbaImage img(std::max(w, 1), std::max(h, 1));
    // A quarter of the shorter side, at least 2: 64 x 32 gives cells of 8.
    int cell = std::max(2, std::min(img.width, img.height) / 4);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            uint8_t* p = img.at(x, y);
            // A white frame two pixels wide; an image with a side of 4 or less is all white.
            bool edge = x < 2 || y < 2 || x >= img.width - 2 || y >= img.height - 2;
            bool magenta = ((x / cell) + (y / cell)) % 2 == 0;
            p[0] = edge ? 255 : magenta ? 255 : 20;
            p[1] = edge ? 255 : 0;
            p[2] = edge ? 255 : magenta ? 255 : 20;
            p[3] = 255;
        }
    return img;
}

}  // namespace pf
