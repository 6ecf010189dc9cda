// Paints the game's artwork into bitmaps with signed-distance shapes: every
// shape is a function giving, for a point, its distance to the shape's edge
// (negative inside), so edges come out soft and antialiased at any size.
// Coordinates are in pixels with the origin at the bottom left and y up, as
// the UI places things. Colours are straight; the bitmap is premultiplied.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Bitmap.h"

namespace game::art {

using engine::Color;
using engine::Vec2;

// --- distance functions (negative inside) ---
inline float Circle(Vec2 p, Vec2 c, float r) {
    return (p - c).Length() - r;
}
// Close to the true distance for the soft edges we need.
inline float Ellipse(Vec2 p, Vec2 c, float rx, float ry) {
    const Vec2 d{(p.x - c.x) / rx, (p.y - c.y) / ry};
    const float k = d.Length();
    return (k - 1) * std::min(rx, ry);
}
inline float RoundRect(Vec2 p, Vec2 c, Vec2 half, float radius) {
    const float qx = std::fabs(p.x - c.x) - half.x + radius;
    const float qy = std::fabs(p.y - c.y) - half.y + radius;
    const float outside = Vec2{std::max(qx, 0.0f), std::max(qy, 0.0f)}.Length();
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}
// A line from a to b with round ends, `r` thick on each side.
inline float Segment(Vec2 p, Vec2 a, Vec2 b, float r) {
    const Vec2 pa = p - a, ba = b - a;
    const float l2 = ba.x * ba.x + ba.y * ba.y;
    const float h = l2 > 0 ? std::clamp((pa.x * ba.x + pa.y * ba.y) / l2, 0.0f, 1.0f) : 0;
    return (pa - ba * h).Length() - r;
}
// A closed polygon (any winding).
float Polygon(Vec2 p, const Vec2* v, int n);
// An n-pointed star between radii `outer` and `inner`, first point up.
float Star(Vec2 p, Vec2 c, float outer, float inner, int points, float rotation = 0);
float Heart(Vec2 p, Vec2 c, float size);
// A ring segment from angle a0 to a1 (radians, counter-clockwise from +x).
float Arc(Vec2 p, Vec2 c, float radius, float thickness, float a0, float a1);

inline float Union(float a, float b) {
    return std::min(a, b);
}
inline float Subtract(float a, float b) {
    return std::max(a, -b);
}
inline float Intersect(float a, float b) {
    return std::max(a, b);
}
// A union with a rounded seam.
inline float SmoothUnion(float a, float b, float k) {
    const float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
    return b + (a - b) * h - k * h * (1 - h);
}

inline Color Mix(Color a, Color b, float t) {
    return Color::Lerp(a, b, std::clamp(t, 0.0f, 1.0f));
}
inline Color Shade(Color c, float k) {  // k < 1 darker, k > 1 lighter (towards white)
    if (k <= 1) return {c.r * k, c.g * k, c.b * k, c.a};
    return Mix(c, {1, 1, 1, c.a}, k - 1);
}

// Where a painter's coordinates lie on its bitmap: coordinate (0, 0) at
// pixel `origin`, `unitsPerPixel` coordinates across one pixel. A gradient
// runs from coordinate y 0 to `height` (0: the bitmap's height) and keeps
// its end colours beyond.
struct PaintView {
    Vec2 origin{0, 0};
    float unitsPerPixel = 1;
    float height = 0;
};

class Painter {
public:
    explicit Painter(engine::Bitmap& target, PaintView view = {}) : bmp_(target), view_(view) {}
    int width() const { return bmp_.width; }
    int height() const { return bmp_.height; }

    // Fills where `dist` < 0 within the box [x0, x1) x [y0, y1) with the
    // colour `paint(p)` gives; `soft` widens the edge (a blur of that many units).
    template <class Dist, class Paint>
    void Fill(float x0, float y0, float x1, float y1, Dist&& dist, Paint&& paint, float soft = 1) {
        const float k = view_.unitsPerPixel, toPx = 1.0f / k;
        const int ix0 = std::max(0, int(std::floor((x0 - soft) * toPx + view_.origin.x)));
        const int iy0 = std::max(0, int(std::floor((y0 - soft) * toPx + view_.origin.y)));
        const int ix1 = std::min(bmp_.width, int(std::ceil((x1 + soft) * toPx + view_.origin.x)));
        const int iy1 = std::min(bmp_.height, int(std::ceil((y1 + soft) * toPx + view_.origin.y)));
        const float inv = 1.0f / std::max(soft, 1e-3f);
        for (int y = iy0; y < iy1; ++y) {
            const float py = (float(y) + 0.5f - view_.origin.y) * k;
            std::uint8_t* row = bmp_.at(0, bmp_.height - 1 - y);
            for (int x = ix0; x < ix1; ++x) {
                const Vec2 p{(float(x) + 0.5f - view_.origin.x) * k, py};
                const float d = dist(p);
                const float cover = std::clamp(0.5f - d * inv, 0.0f, 1.0f);
                if (cover <= 0) continue;
                Blend(row + x * 4, paint(p), cover);
            }
        }
    }
    template <class Dist>
    void Fill(float x0, float y0, float x1, float y1, Dist&& dist, Color c, float soft = 1) {
        Fill(
            x0, y0, x1, y1, dist, [c](Vec2) { return c; }, soft);
    }
    // The whole bitmap, top to bottom: `top` at the top row, `bottom` at the bottom.
    void VerticalGradient(Color bottom, Color top);
    void VerticalGradient(const std::vector<std::pair<float, Color>>& stops);

    static void Blend(std::uint8_t* px, Color c, float cover) {
        const float a = std::clamp(c.a * cover, 0.0f, 1.0f);
        const float keep = 1 - a;
        px[0] = std::uint8_t(std::min(255.0f, c.r * a * 255 + px[0] * keep + 0.5f));
        px[1] = std::uint8_t(std::min(255.0f, c.g * a * 255 + px[1] * keep + 0.5f));
        px[2] = std::uint8_t(std::min(255.0f, c.b * a * 255 + px[2] * keep + 0.5f));
        px[3] = std::uint8_t(std::min(255.0f, a * 255 + px[3] * keep + 0.5f));
    }

private:
    engine::Bitmap& bmp_;
    PaintView view_;
};

// `art` with a rim of `rim` round everything painted on it: every clear texel within `width`
// pixels of the painting's edge (where it is half opaque) is filled, the rim's own edge soft
// over its last pixel, and the painting stays over it.
engine::Bitmap Rimmed(const engine::Bitmap& art, Color rim, float width);

}  // namespace game::art
