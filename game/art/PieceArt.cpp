// The pieces of play: the coin, the tutorial's hand, the fog puff that hides
// a bird and the ring of sparkles around a leaving bird (white, so the scene
// tints it in the branch's colour).
#include <algorithm>
#include <cmath>

#include "game/art/Painter.h"
#include "game/art/Palette.h"
#include "game/art/SpriteArt.h"
#include "game/art/SpriteNames.h"

namespace game::art {
namespace {

using engine::Bitmap;

Color H(unsigned rgb, float a = 1) {
    return Color::Hex(rgb, a);
}

Bitmap Coin() {
    Bitmap b(80, 80);
    Painter p(b);
    const Vec2 c{40, 41};
    p.Fill(
        0, 0, 80, 80,
        [](Vec2 q) {
            return Circle(q, {40, 37}, 36);
        },
        H(0x000000, 0.2f), 3);
    p.Fill(
        0, 0, 80, 80, [&](Vec2 q) { return Circle(q, c, 37); }, H(0xD98E04));
    p.Fill(
        0, 0, 80, 80,
        [&](Vec2 q) {
            return Circle(q, {c.x, c.y + 2}, 33);
        },
        [](Vec2 q) { return Mix(H(0xF5B000), H(0xFFE36E), q.y / 80); });
    p.Fill(
        0, 0, 80, 80, [&](Vec2 q) { return Arc(q, c, 25, 2.2f, 0, 2 * engine::kPi); },
        H(0xD98E04, 0.7f));
    p.Fill(
        0, 0, 80, 80, [&](Vec2 q) { return Star(q, c, 17, 7.5f, 5) - 1; }, H(0xFFF4B8));
    return b;
}

// A white glove pointing up and to the left, outlined in ink.
Bitmap Hand() {
    Bitmap b(160, 160);
    Painter p(b);
    const float ang = engine::kPi / 4;  // rotate an upright hand to point up-left
    const float cs = std::cos(-ang), sn = std::sin(-ang);
    auto local = [&](Vec2 q) {
        const Vec2 d = q - Vec2{80, 80};
        return Vec2{d.x * cs - d.y * sn, d.x * sn + d.y * cs};
    };
    auto dist = [&](Vec2 q) {
        const Vec2 l = local(q);
        float d = RoundRect(l, {6, -28}, {30, 30}, 16);               // palm
        d = SmoothUnion(d, Segment(l, {-10, -6}, {-10, 52}, 10), 5);  // index finger
        d = SmoothUnion(d, Segment(l, {6, -2}, {8, 14}, 9.5f), 4);    // folded fingers
        d = SmoothUnion(d, Segment(l, {22, -4}, {24, 8}, 9), 4);
        d = SmoothUnion(d, Segment(l, {-26, -30}, {-34, -10}, 9), 5);  // thumb
        return d;
    };
    p.Fill(
        0, 0, 160, 160,
        [&](Vec2 q) {
            return dist({q.x - 4, q.y + 5});
        },
        H(0x000000, 0.25f), 6);
    p.Fill(
        0, 0, 160, 160, [&](Vec2 q) { return dist(q) - 5; }, H(kInk));
    p.Fill(0, 0, 160, 160, dist,
           [&](Vec2 q) { return Mix(H(0xF2E6DA), H(0xFFFFFF), local(q).y / 60 + 0.5f); });
    p.Fill(
        0, 0, 160, 160,
        [&](Vec2 q) {
            return Segment(local(q), {-18, -40}, {30, -40}, 3);
        },
        H(kInk, 0.3f));
    return b;
}

Bitmap Fog() {
    Bitmap b(170, 170);
    Painter p(b);
    // The bird stands from y 10 to 160 of the puff and is 110 wide: a full,
    // flat-bottomed mass with rounded puffs on top hides all of it. The mass
    // reaches well into the puffs on top, so that where they join the shape is
    // solid: a thin gap there would let the hidden bird's colour through.
    auto dist = [](Vec2 q) {
        float d = RoundRect(q, {85, 58}, {72, 50}, 30);
        d = SmoothUnion(d, Circle(q, {62, 118}, 36), 10);
        d = SmoothUnion(d, Circle(q, {100, 126}, 42), 10);
        d = SmoothUnion(d, Circle(q, {30, 84}, 24), 10);
        d = SmoothUnion(d, Circle(q, {140, 90}, 26), 10);
        return d;
    };
    p.Fill(
        0, 0, 170, 170,
        [&](Vec2 q) {
            return dist({q.x, q.y + 5});
        },
        H(0x6E7A8C, 0.3f), 6);
    p.Fill(
        0, 0, 170, 170, dist,
        [](Vec2 q) { return Mix(H(0xD5DCE6), H(0xFBFCFE), (q.y - 20) / 130); }, 2);
    p.Fill(
        0, 0, 170, 170,
        [](Vec2 q) {
            return Circle(q, {100, 138}, 20);
        },
        H(0xFFFFFF, 0.6f), 10);
    return b;
}

Bitmap Sparkle() {
    Bitmap b(220, 220);
    Painter p(b);
    const Vec2 c{110, 110};
    p.Fill(
        0, 0, 220, 220, [&](Vec2 q) { return std::fabs((q - c).Length() - 82) - 6; },
        H(0xFFFFFF, 0.35f), 8);
    for (int i = 0; i < 8; ++i) {
        const float a = float(i) * engine::kPi / 4 + 0.3f;
        const float r = i % 2 == 0 ? 88.0f : 74.0f;
        const float s = i % 2 == 0 ? 20.0f : 13.0f;
        const Vec2 sc = c + Vec2{std::cos(a), std::sin(a)} * r;
        p.Fill(
            sc.x - s, sc.y - s, sc.x + s, sc.y + s, [&](Vec2 q) { return Circle(q, sc, s * 0.3f); },
            H(0xFFFFFF, 0.5f), s * 0.4f);
        p.Fill(
            sc.x - s, sc.y - s, sc.x + s, sc.y + s,
            [&](Vec2 q) { return Star(q, sc, s, s * 0.22f, 4, a); }, H(0xFFFFFF));
    }
    return b;
}

// A streak of wind blowing to the right: a thin tail that thickens towards
// its head and curls up at the end, white over a cool shadow so that it shows
// against a pale sky as well as over the birds.
Bitmap Wind() {
    Bitmap b(256, 48);
    Painter p(b);
    auto dist = [](Vec2 q) {
        // Thickness grows along the streak; the head curls over.
        const float t = std::clamp((q.x - 8) / 200, 0.0f, 1.0f);
        const float centre = 20 + 4 * std::sin(t * engine::kPi);
        float d = std::fabs(q.y - centre) - (1.5f + 7.5f * t);
        d = std::max(d, 8 - q.x);
        d = std::max(d, q.x - 210);
        d = SmoothUnion(d, Arc(q, {212, 30}, 11, 4, -engine::kPi / 2, engine::kPi * 0.8f), 3);
        return d;
    };
    p.Fill(
        0, 0, 256, 48,
        [&](Vec2 q) {
            return dist({q.x, q.y + 2}) - 1.5f;
        },
        [](Vec2 q) { return Mix(H(0x5F86AA, 0.15f), H(0x5F86AA, 0.45f), q.x / 200); }, 3);
    p.Fill(
        0, 0, 256, 48, dist,
        [](Vec2 q) { return Mix(H(0xB8D6EE, 0.7f), H(0xFFFFFF, 1), q.x / 180); }, 1.5f);
    return b;
}

}  // namespace

void PaintPieces(engine::AtlasBuilder& out) {
    out.Add(std::string(sprites::kCoin), Coin());
    out.Add(std::string(sprites::kHand), Hand());
    out.Add(std::string(sprites::kFog), Fog());
    out.Add(std::string(sprites::kSparkle), Sparkle());
    out.Add(std::string(sprites::kWind), Wind());
}

}  // namespace game::art
