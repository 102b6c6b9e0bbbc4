// Plane geometry of plank outlines shared by the layout rules and the search: turning a point, its
// length, and how far a point lies outside a convex outline.
#pragma once
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Math.h"

namespace outline {

inline pf::Vec2 Rotate(pf::Vec2 v, float degrees) {
    float r = degrees * pf::kDegToRad, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

inline float Length(pf::Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// 0 inside the convex outline `poly`, else the distance from `q` to its nearest edge.
inline float DistanceToOutline(const std::vector<pf::Vec2>& poly, pf::Vec2 q) {
    bool inside = true;
    float best = 1e9f, sign = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        pf::Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        pf::Vec2 ab = b - a, aq = q - a;
        float cross = ab.x * aq.y - ab.y * aq.x;
        if (sign == 0 && cross != 0) sign = cross > 0 ? 1.0f : -1.0f;
        if (cross * sign < 0) inside = false;
        float t = std::clamp((aq.x * ab.x + aq.y * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.0f, 1.0f);
        best = std::min(best, Length(q - (a + ab * t)));
    }
    return inside ? 0.0f : best;
}

}  // namespace outline
