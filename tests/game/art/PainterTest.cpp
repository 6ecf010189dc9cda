// The painters' shapes: a star's corners and an arc's ends are worked out
// once per shape and kept, and a shape must read the same whatever was
// asked before it (several shapes joined in one distance, more shapes than
// are kept, the same shape again after others).
#include "game/art/Painter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using game::art::Vec2;

// The star's corners from scratch, as a drawing of it would place them.
float FreshStar(Vec2 p, Vec2 c, float outer, float inner, int points, float rotation) {
    Vec2 v[24];
    const int n = std::min(points, 12) * 2;
    for (int i = 0; i < n; ++i) {
        const float a = engine::kPi / 2 + rotation + float(i) * engine::kPi / float(n / 2);
        const float r = (i % 2 == 0) ? outer : inner;
        v[i] = {c.x + std::cos(a) * r, c.y + std::sin(a) * r};
    }
    return game::art::Polygon(p, v, n);
}

// The arc's distance from scratch.
float FreshArc(Vec2 p, Vec2 c, float radius, float thickness, float a0, float a1) {
    const Vec2 d = p - c;
    float a = std::atan2(d.y, d.x);
    while (a < a0) a += 2 * engine::kPi;
    while (a >= a0 + 2 * engine::kPi) a -= 2 * engine::kPi;
    if (a <= a1) return std::fabs(d.Length() - radius) - thickness;
    const Vec2 e0{c.x + std::cos(a0) * radius, c.y + std::sin(a0) * radius};
    const Vec2 e1{c.x + std::cos(a1) * radius, c.y + std::sin(a1) * radius};
    return std::min((p - e0).Length(), (p - e1).Length()) - thickness;
}

struct StarCase {
    Vec2 c;
    float outer, inner;
    int points;
    float rotation;
};
struct ArcCase {
    Vec2 c;
    float radius, thickness, a0, a1;
};

// More shapes than the painters keep, differing in one value each.
const std::vector<StarCase> kStars = {
    {{60, 60}, 54, 24, 5, 0}, {{60, 56}, 54, 24, 5, 0},   {{60, 60}, 46, 24, 5, 0},
    {{60, 60}, 54, 20, 5, 0}, {{60, 60}, 54, 24, 8, 0},   {{60, 60}, 54, 24, 5, 0.3f},
    {{24, 24}, 14, 4, 4, 0},  {{40, 40}, 17, 7.5f, 5, 0}, {{64, 64}, 50, 38, 30, 0},
};
const std::vector<ArcCase> kArcs = {
    {{64, 64}, 30, 7, -1.1f, 3.14f},  {{64, 64}, 32, 7, 1.95f, 7.2f},
    {{64, 86}, 20, 6, 0, 3.14f},      {{66, 64}, 22, 5, -0.94f, 0.94f},
    {{66, 64}, 40, 5, -0.94f, 0.94f}, {{70, 22}, 12, 6, -2.8f, 1.57f},
};

std::vector<Vec2> Points() {
    std::vector<Vec2> out;
    for (int y = 0; y < 128; y += 7)
        for (int x = 0; x < 128; x += 5) out.push_back({float(x) + 0.5f, float(y) + 0.5f});
    return out;
}

TEST(PainterShapes, AStarReadsTheSameWhateverShapesCameBefore) {
    for (int round = 0; round < 2; ++round)
        for (const Vec2 p : Points())
            for (const StarCase& s : kStars)
                ASSERT_EQ(game::art::Star(p, s.c, s.outer, s.inner, s.points, s.rotation),
                          FreshStar(p, s.c, s.outer, s.inner, s.points, s.rotation))
                    << "star at " << s.c.x << "," << s.c.y << " r " << s.outer << "/" << s.inner
                    << " x" << s.points << " turned " << s.rotation << ", point " << p.x << ","
                    << p.y;
}

TEST(PainterShapes, AnArcReadsTheSameWhateverShapesCameBefore) {
    for (int round = 0; round < 2; ++round)
        for (const Vec2 p : Points())
            for (const ArcCase& a : kArcs) {
                ASSERT_EQ(game::art::Arc(p, a.c, a.radius, a.thickness, a.a0, a.a1),
                          FreshArc(p, a.c, a.radius, a.thickness, a.a0, a.a1))
                    << "arc at " << a.c.x << "," << a.c.y << " r " << a.radius << " from " << a.a0
                    << " to " << a.a1 << ", point " << p.x << "," << p.y;
                // A star between two arcs, as a distance that joins both asks.
                const StarCase& s = kStars[size_t(p.x) % kStars.size()];
                ASSERT_EQ(game::art::Star(p, s.c, s.outer, s.inner, s.points, s.rotation),
                          FreshStar(p, s.c, s.outer, s.inner, s.points, s.rotation));
            }
}

}  // namespace
