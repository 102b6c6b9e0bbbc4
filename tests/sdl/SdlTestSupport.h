// Helpers of the SDL tests: the dummy drivers, a log capture, pixel probes of a read-back frame.
#pragma once
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "art/ArtSources.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/RgbaImage.h"

namespace sdltest {

// The presets set these; a test run by hand gets them too.
inline void UseDummyDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

// Collects log lines while alive.
class LogCapture {
  public:
    LogCapture() {
        pf::Log::SetSink([this](pf::LogLevel, const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { pf::Log::SetSink(nullptr); }
    int Count(const std::string& part) const {
        int n = 0;
        for (auto& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }
    std::vector<std::string> lines;
};

struct Rgb {
    float r = 0, g = 0, b = 0;
};

inline Rgb At(const pf::RgbaImage& img, int x, int y) {
    x = std::clamp(x, 0, img.width - 1);
    y = std::clamp(y, 0, img.height - 1);
    const uint8_t* p = img.at(x, y);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
}

// Mean colour of the pixels whose distance from (cx, cy) lies in [r0, r1).
inline Rgb RingMean(const pf::RgbaImage& img, float cx, float cy, float r0, float r1) {
    Rgb m;
    int n = 0;
    for (int y = static_cast<int>(cy - r1) - 1; y <= cy + r1 + 1; ++y)
        for (int x = static_cast<int>(cx - r1) - 1; x <= cx + r1 + 1; ++x) {
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            if (d < r0 || d >= r1 || x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
            Rgb p = At(img, x, y);
            m.r += p.r, m.g += p.g, m.b += p.b, ++n;
        }
    if (n) m.r /= n, m.g /= n, m.b /= n;
    return m;
}

inline float Luma(Rgb c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

}  // namespace sdltest
