/*
 * Computes the longer distance shapes, fills a bitmap with a vertical gradient and puts a coloured
 * rim round finished art. Star and Heart build corner points and hand them to Polygon for the
 * signed distance, which Painter's Fill turns into coverage. Star and Arc look up their corners or
 * ends in a memo before measuring the point. Rimmed takes its distances from the alpha of an
 * existing bitmap, so it has to run after the painting is complete.
 */
#include "game/art/Painter.h"

#include <cmath>
#include <limits>
#include <vector>

namespace game::art {

// Keeps the smallest squared distance to an edge and takes one root at the end; the sign flips at
// each edge crossed level with p, so an odd count means inside. Needs n >= 1. For corners (0, 0),
// (10, 0), (0, 10) and p (2, 2), one edge flips the sign and the nearest is 2 away: -2.
float Polygon(Vec2 p, const Vec2* v, int n) {
    float d = (p - v[0]).Length();
    d = d * d;
    float s = 1;
    for (int i = 0, j = n - 1; i < n; j = i, ++i) {
        const Vec2 e = v[j] - v[i], w = p - v[i];
        const float l2 = e.x * e.x + e.y * e.y;
        const float h = l2 > 0 ? std::clamp((w.x * e.x + w.y * e.y) / l2, 0.0f, 1.0f) : 0;
        const Vec2 b = w - e * h;
        d = std::min(d, b.x * b.x + b.y * b.y);
        // A corner exactly level with p counts as below it for both of its edges, so a crossing
        // there is neither missed nor counted twice.
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

namespace {

// The painters ask for the same shape at every pixel of a sprite: the
// corners of a star and the ends of an arc are worked out once for a shape
// and kept for the next pixels (the same sums, so the same pixels). A few
// shapes are kept, for a distance that joins several; each painting thread
// keeps its own.
template <class Key, class Value, int kSlots = 4>
class ShapeMemo {
public:
    template <class Make>
    const Value& Get(const Key& key, Make&& make) {
        for (Slot& s : slots_)
            if (s.used && s.key == key) return s.value;
        // Slots are reused in turn, oldest first, and the old value is not cleared, so `make` must
        // set everything its reader uses. More than kSlots shapes taking turns are rebuilt on each
        // call: slower, but still right.
        Slot& s = slots_[size_t(next_)];
        next_ = (next_ + 1) % kSlots;
        s.key = key;
        make(s.value);
        s.used = true;
        return s.value;
    }

private:
    struct Slot {
        Key key{};
        Value value{};
        bool used = false;
    };
    Slot slots_[kSlots];
    int next_ = 0;
};

struct StarKey {
    Vec2 c;
    float outer = 0, inner = 0, rotation = 0;
    int points = 0;
    bool operator==(const StarKey& o) const {
        return c.x == o.c.x && c.y == o.c.y && outer == o.outer && inner == o.inner &&
               rotation == o.rotation && points == o.points;
    }
};
struct StarCorners {
    Vec2 v[24];
    int n = 0;
};

// Thickness is left out because the ends do not depend on it. Anything new that moves the ends
// must join the key and its comparison.
struct ArcKey {
    Vec2 c;
    float radius = 0, a0 = 0, a1 = 0;
    bool operator==(const ArcKey& o) const {
        return c.x == o.c.x && c.y == o.c.y && radius == o.radius && a0 == o.a0 && a1 == o.a1;
    }
};
struct ArcEnds {
    Vec2 e0, e1;
};

}  // namespace

float Star(Vec2 p, Vec2 c, float outer, float inner, int points, float rotation) {
    thread_local ShapeMemo<StarKey, StarCorners> memo;
    const StarCorners& s =
        memo.Get(StarKey{c, outer, inner, rotation, points}, [&](StarCorners& out) {
            out.n = std::min(points, 12) * 2;
            for (int i = 0; i < out.n; ++i) {
                // Outer and inner corners alternate: 5 points give 10 corners, 36 degrees apart,
                // from straight up. The cap of 12 points matches the 24 corners StarCorners holds.
                const float a =
                    engine::kPi / 2 + rotation + float(i) * engine::kPi / float(out.n / 2);
                const float r = (i % 2 == 0) ? outer : inner;
                out.v[i] = {c.x + std::cos(a) * r, c.y + std::sin(a) * r};
            }
        });
    return Polygon(p, s.v, s.n);
}

// Two circles over a downward triangle. Size 100 gives lobes of radius 30 centred 28.5 to each
// side, and a tip 50 below c.
float Heart(Vec2 p, Vec2 c, float size) {
    const float r = size * 0.3f;
    const float lobes = Union(Circle(p, {c.x - r * 0.95f, c.y + r * 0.55f}, r),
                              Circle(p, {c.x + r * 0.95f, c.y + r * 0.55f}, r));
    const Vec2 tri[3] = {{c.x - r * 1.85f, c.y + r * 0.25f},
                         {c.x + r * 1.85f, c.y + r * 0.25f},
                         {c.x, c.y - size * 0.5f}};
    return SmoothUnion(lobes, Polygon(p, tri, 3), r * 0.2f);
}

float Arc(Vec2 p, Vec2 c, float radius, float thickness, float a0, float a1) {
    const Vec2 d = p - c;
    float a = std::atan2(d.y, d.x);
    // Angles in [a0, a0 + 2 pi).
    while (a < a0) a += 2 * engine::kPi;
    while (a >= a0 + 2 * engine::kPi) a -= 2 * engine::kPi;
    // `thickness` is half the band's width. Beyond a1 the nearer end point is measured instead,
    // which gives round ends. With a0 = 0.62 pi and a1 = 2.3 pi, a point at 0.1 pi becomes 2.1 pi
    // and is on the ring; one at 0.5 pi becomes 2.5 pi and is in the gap.
    if (a <= a1) return std::fabs(d.Length() - radius) - thickness;
    thread_local ShapeMemo<ArcKey, ArcEnds> memo;
    const ArcEnds& e = memo.Get(ArcKey{c, radius, a0, a1}, [&](ArcEnds& out) {
        out.e0 = {c.x + std::cos(a0) * radius, c.y + std::sin(a0) * radius};
        out.e1 = {c.x + std::cos(a1) * radius, c.y + std::sin(a1) * radius};
    });
    return std::min((p - e.e0).Length(), (p - e.e1).Length()) - thickness;
}

void Painter::VerticalGradient(Color bottom, Color top) {
    VerticalGradient({{0.0f, bottom}, {1.0f, top}});
}

void Painter::VerticalGradient(const std::vector<std::pair<float, Color>>& stops) {
    const float height = view_.height > 0 ? view_.height : float(bmp_.height) * view_.unitsPerPixel;
    for (int y = 0; y < bmp_.height; ++y) {
        const float t = (float(y) + 0.5f - view_.origin.y) * view_.unitsPerPixel / height;
        // `stops` must not be empty and must ascend. Below the first stop its colour holds, above
        // the last the last one's; the span check avoids dividing by zero where two stops share a
        // position.
        Color c = stops.front().second;
        for (size_t i = 0; i + 1 < stops.size(); ++i)
            if (t >= stops[i].first && t <= stops[i + 1].first) {
                const float span = stops[i + 1].first - stops[i].first;
                c = Mix(stops[i].second, stops[i + 1].second,
                        span > 0 ? (t - stops[i].first) / span : 0);
            }
        if (t > stops.back().first) c = stops.back().second;
        std::uint8_t* row = bmp_.at(0, bmp_.height - 1 - y);
        for (int x = 0; x < bmp_.width; ++x) Blend(row + x * 4, c, 1);
    }
}

engine::Bitmap Rimmed(const engine::Bitmap& art, Color rim, float width) {
    const int w = art.width, h = art.height;
    // The distance of every texel from the painting's edge, in pixels: a texel at least half
    // opaque is on the painting, a fainter one about (0.5 - alpha) outside it, and the rest
    // take the nearest of their neighbours' distances plus the step (two chamfer sweeps).
    constexpr float kFar = std::numeric_limits<float>::max() / 4;
    std::vector<float> d(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float a = float(art.at(x, y)[3]) / 255.0f;
            d[size_t(y) * size_t(w) + size_t(x)] = a >= 0.5f ? 0 : a > 0 ? 0.5f - a : kFar;
        }
    const float diag = std::sqrt(2.0f);
    auto relax = [&](int x, int y, int dx, int dy, float step) {
        const int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= w || ny >= h) return;
        float& here = d[size_t(y) * size_t(w) + size_t(x)];
        here = std::min(here, d[size_t(ny) * size_t(w) + size_t(nx)] + step);
    };
    // The sweeps update in place, so their direction matters: this one reads neighbours it has
    // already settled, and the reverse one brings distances back from the other side. A texel 3
    // across and 1 down gets 2 + 1.41 = 3.41, slightly over the true 3.16.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            relax(x, y, -1, 0, 1), relax(x, y, 0, -1, 1);
            relax(x, y, -1, -1, diag), relax(x, y, 1, -1, diag);
        }
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            relax(x, y, 1, 0, 1), relax(x, y, 0, 1, 1);
            relax(x, y, 1, 1, diag), relax(x, y, -1, 1, diag);
        }
    engine::Bitmap out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* src = art.at(x, y);
            std::uint8_t* px = out.at(x, y);
            // Half cover falls at distance `width`: with 3.5, a texel 3 away is full, one 3.41
            // away gets 0.59 and one 4 away nothing. Fully clear art stays at kFar, so it gets no
            // rim.
            const float cover =
                std::clamp(width + 0.5f - d[size_t(y) * size_t(w) + size_t(x)], 0.0f, 1.0f);
            Painter::Blend(px, rim, cover);
            // The painting (premultiplied) over the rim.
            const float keep = 1 - float(src[3]) / 255.0f;
            for (int c = 0; c < 4; ++c)
                px[c] = std::uint8_t(std::min(255.0f, float(src[c]) + float(px[c]) * keep + 0.5f));
        }
    return out;
}

}  // namespace game::art
