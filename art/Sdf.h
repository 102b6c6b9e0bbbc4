// Signed distance shapes for the art generator, in pixels: negative inside, zero on the edge. Each
// returns a callable (x, y) -> distance, and the combinators build icons and pieces from simple parts.
#pragma once
#include <algorithm>
#include <cmath>
#include <vector>

namespace pf::art {

struct P2 {
    float x = 0, y = 0;
};

inline float Len(float x, float y) {
    return std::sqrt(x * x + y * y);
}

inline auto Circle(float cx, float cy, float r) {
    return [=](float x, float y) { return Len(x - cx, y - cy) - r; };
}

// Axis-aligned ellipse (approximate distance, good enough for anti-aliased edges).
inline auto Ellipse(float cx, float cy, float rx, float ry) {
    return [=](float x, float y) {
        float px = x - cx, py = y - cy;
        float k0 = Len(px / rx, py / ry), k1 = Len(px / (rx * rx), py / (ry * ry));
        if (k1 < 1e-6f) return -std::min(rx, ry);
        return k0 * (k0 - 1) / k1;
    };
}

// Rounded box centred at (cx, cy) with half extents (hw, hh) and corner radius r.
inline auto RoundRect(float cx, float cy, float hw, float hh, float r) {
    return [=](float x, float y) {
        float qx = std::fabs(x - cx) - hw + r, qy = std::fabs(y - cy) - hh + r;
        return Len(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
    };
}

// A segment from a to b with round caps of radius r.
inline auto Capsule(float ax, float ay, float bx, float by, float r) {
    return [=](float x, float y) {
        float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
        float h = std::clamp((px * dx + py * dy) / std::max(dx * dx + dy * dy, 1e-6f), 0.0f, 1.0f);
        return Len(px - dx * h, py - dy * h) - r;
    };
}

// A closed polygon (any winding, may be concave).
inline auto Polygon(std::vector<P2> v) {
    return [v = std::move(v)](float x, float y) {
        float d = 1e30f, s = 1;
        size_t n = v.size();
        for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
            float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
            float wx = x - v[i].x, wy = y - v[i].y;
            float h = std::clamp((wx * ex + wy * ey) / std::max(ex * ex + ey * ey, 1e-6f), 0.0f, 1.0f);
            float bx = wx - ex * h, by = wy - ey * h;
            d = std::min(d, bx * bx + by * by);
            bool c1 = y >= v[i].y, c2 = y<v[j].y, c3 = ex * wy> ey * wx;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
    };
}

// Points of a regular star (or polygon when inner == outer and n points are wanted), first point up.
inline std::vector<P2> StarPoints(float cx, float cy, float outer, float inner, int points,
                                  float rotDeg = 0) {
    std::vector<P2> v;
    for (int i = 0; i < points * 2; ++i) {
        float r = (i % 2 == 0) ? outer : inner;
        float a = (rotDeg - 90.0f + 180.0f * i / points) * 3.14159265f / 180.0f;
        v.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return v;
}

inline std::vector<P2> RegularPoints(float cx, float cy, float r, int sides, float rotDeg = 0) {
    std::vector<P2> v;
    for (int i = 0; i < sides; ++i) {
        float a = (rotDeg - 90.0f + 360.0f * i / sides) * 3.14159265f / 180.0f;
        v.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return v;
}

// An arc of radius `r` and half thickness `w` around (cx, cy) from angle a0 to a1 (degrees, screen
// coordinates: 0 is +x, 90 is down), with round caps.
inline auto Arc(float cx, float cy, float r, float w, float a0, float a1) {
    const float k = 3.14159265f / 180.0f;
    float s0 = a0 * k, s1 = a1 * k;
    if (s1 < s0) std::swap(s0, s1);
    P2 e0{cx + r * std::cos(s0), cy + r * std::sin(s0)};
    P2 e1{cx + r * std::cos(s1), cy + r * std::sin(s1)};
    return [=](float x, float y) {
        float a = std::atan2(y - cy, x - cx);
        // bring a into [s0, s0 + 2pi)
        float t = a;
        while (t < s0) t += 2 * 3.14159265f;
        while (t >= s0 + 2 * 3.14159265f) t -= 2 * 3.14159265f;
        float d;
        if (t <= s1)
            d = std::fabs(Len(x - cx, y - cy) - r);
        else
            d = std::min(Len(x - e0.x, y - e0.y), Len(x - e1.x, y - e1.y));
        return d - w;
    };
}

template <class A, class B>
auto Union(A a, B b) {
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
template <class A, class B, class C>
auto Union(A a, B b, C c) {
    return Union(Union(a, b), c);
}
template <class A, class B>
auto Subtract(A a, B b) {
    return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}
template <class A, class B>
auto Intersect(A a, B b) {
    return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}
// Grows (r > 0) or shrinks the shape.
template <class A>
auto Grow(A a, float r) {
    return [=](float x, float y) { return a(x, y) - r; };
}
// The outline band of half width w around the shape's edge.
template <class A>
auto Outline(A a, float w) {
    return [=](float x, float y) { return std::fabs(a(x, y)) - w; };
}
template <class A>
auto Shift(A a, float dx, float dy) {
    return [=](float x, float y) { return a(x - dx, y - dy); };
}
// Rotates the shape by `deg` about (cx, cy).
template <class A>
auto Rotate(A a, float cx, float cy, float deg) {
    float c = std::cos(-deg * 3.14159265f / 180.0f), s = std::sin(-deg * 3.14159265f / 180.0f);
    return [=](float x, float y) {
        float dx = x - cx, dy = y - cy;
        return a(cx + dx * c - dy * s, cy + dx * s + dy * c);
    };
}
// Smooth union: blends the two shapes over a radius k (soft, organic joins).
template <class A, class B>
auto SmoothUnion(A a, B b, float k) {
    return [=](float x, float y) {
        float d1 = a(x, y), d2 = b(x, y);
        float h = std::clamp(0.5f + 0.5f * (d2 - d1) / k, 0.0f, 1.0f);
        return d2 + (d1 - d2) * h - k * h * (1 - h);
    };
}

}  // namespace pf::art
