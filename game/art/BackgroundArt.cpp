// Six board backgrounds and the sprites of their moving layers. A background
// covers 1440 x 2560 UI units around the 1080 x 1920 design screen, so that
// tall phones and wide tablets see sky above and ground below and beside the
// board rather than bars. It is painted at a quarter of a pixel per unit (soft
// gradients and far shapes, which the GPU's filtering scales up without loss),
// in coordinates of a third of the design screen: x 0 to 360 and y 0 to 640
// span the design screen, and the margins run beyond. The middle of each
// stays calm: the board sits there.
#include <cmath>

#include "game/art/Painter.h"
#include "game/art/SpriteArt.h"
#include "game/art/SpriteNames.h"

// Designated initialisers leave the other fields at their defaults on purpose.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace game::art {
namespace {

using engine::Bitmap;
using engine::SpriteInfo;

// The design height over three: 1920 / 3 = 640. kPixelsH is 640 as well, but as 2560 / 4, so the
// two are independent and neither may stand in for the other.
constexpr int kH = 640;  // the design screen's height, in painting coordinates
// The bitmap: 1440 x 2560 units at a quarter of a pixel each.
constexpr int kPixelsW = 360, kPixelsH = 640;
// Handed out with each background as its pixelsPerUnit: 360 pixels at 0.25 cover 1440 UI units.
constexpr float kScale = 0.25f;                // pixels per UI unit
// A pixel spans 4 UI units and a painting coordinate 3, hence 4/3. It is tied to kScale, kOrigin
// and the bitmap size, so these change together.
constexpr float kUnitsPerPixel = 4.0f / 3.0f;  // painting coordinates per pixel
// The margins at 4 UI units per pixel: (1440 - 1080) / 2 / 4 = 45 and (2560 - 1920) / 2 / 4 = 80.
constexpr Vec2 kOrigin{45, 80};                // the design screen's corner, in pixels
// The painting coordinates of the bitmap's edges.
constexpr float kLeft = -kOrigin.x * kUnitsPerPixel;
// (360 - 45) * 4/3 = 420, and kLeft is -60, so the page is 480 wide; the scattered flowers and
// stars wrap at that width.
constexpr float kRight = (float(kPixelsW) - kOrigin.x) * kUnitsPerPixel;
// About -106.7, with kTop at about 746.7.
constexpr float kBottom = -kOrigin.y * kUnitsPerPixel;
constexpr float kTop = (float(kPixelsH) - kOrigin.y) * kUnitsPerPixel;

Bitmap Page() {
    return Bitmap(kPixelsW, kPixelsH);
}
// The painter draws into `b` itself, so `b` has to outlive it. The callers keep both as locals and
// return `b` once the last fill is done.
Painter PainterOf(Bitmap& b) {
    return Painter(b, PaintView{.origin = kOrigin, .unitsPerPixel = kUnitsPerPixel, .height = kH});
}

Color H(unsigned rgb, float a = 1) {
    return Color::Hex(rgb, a);
}

// A row of soft hills: a wave of circles along y = base.
void Hills(Painter& p, float base, float amp, float period, float phase, Color c, Color top) {
    auto dist = [=](Vec2 q) {
        // The second wave, 0.37 of the period and 0.4 of the height, breaks up the regular swing
        // of the first. Together they stay within 1.4 * amp of `base`.
        const float y = base + amp * std::sin(q.x / period + phase) +
                        amp * 0.4f * std::sin(q.x / (period * 0.37f) + phase * 2);
        // Negative below the wave, so the ground is filled from the crest down to the bitmap's
        // edge. This is the vertical gap to the curve, not the nearest distance, so a soft edge
        // gets thinner on a steep slope.
        return q.y - y;
    };
    // The box ends at base + 1.5 * amp, just above the highest possible crest; a taller second
    // wave would be cut flat. The colour goes from `c` at base - 2 * amp to `top` at the box's
    // upper edge: from 62 to 111 for base 90 and amp 14.
    p.Fill(
        kLeft, kBottom, kRight, base + amp * 1.5f, dist,
        [=](Vec2 q) { return Mix(c, top, (q.y - (base - amp * 2)) / (amp * 3.5f)); }, 1.5f);
}

void Cloud(Painter& p, Vec2 c, float s, Color col) {
    auto dist = [=](Vec2 q) {
        float d = Ellipse(q, {c.x, c.y}, 28 * s, 12 * s);
        d = SmoothUnion(d, Circle(q, {c.x - 10 * s, c.y + 8 * s}, 13 * s), 4 * s);
        d = SmoothUnion(d, Circle(q, {c.x + 9 * s, c.y + 10 * s}, 16 * s), 4 * s);
        return d;
    };
    // The puffs reach 28 * s to the sides, 12 * s down and 26 * s up from `c`; the box leaves room
    // around that for the soft edge.
    p.Fill(c.x - 35 * s, c.y - 15 * s, c.x + 35 * s, c.y + 30 * s, dist, col, 1.5f);
}

// `base` is the foot of the trunk and `s` scales everything. The crown starts at about 17 * s and
// is painted second, so it hides the trunk's upper end at 30 * s.
void Tree(Painter& p, Vec2 base, float s, Color crown, Color trunk) {
    p.Fill(
        base.x - 4 * s, base.y, base.x + 4 * s, base.y + 30 * s,
        [=](Vec2 q) {
            return RoundRect(q, {base.x, base.y + 15 * s}, {3 * s, 15 * s}, 2 * s);
        },
        trunk);
    auto dist = [=](Vec2 q) {
        float d = Circle(q, {base.x, base.y + 42 * s}, 18 * s);
        d = SmoothUnion(d, Circle(q, {base.x - 12 * s, base.y + 30 * s}, 13 * s), 4 * s);
        d = SmoothUnion(d, Circle(q, {base.x + 12 * s, base.y + 31 * s}, 13 * s), 4 * s);
        return d;
    };
    p.Fill(base.x - 28 * s, base.y + 14 * s, base.x + 28 * s, base.y + 62 * s, dist, crown, 1.5f);
}

Bitmap SpringSky() {
    Bitmap b = Page();
    Painter p = PainterOf(b);
    // Stops run from the bottom at 0 to the top at 1. Later fills cover earlier ones, so the
    // painters go from back to front: sky, clouds, far hills, near hills.
    p.VerticalGradient({{0, H(0xFFF4DC)}, {0.45f, H(0xE4F3F6)}, {1, H(0x9ED8F5)}});
    Cloud(p, {70, 590}, 1.0f, H(0xFFFFFF, 0.8f));
    Cloud(p, {300, 560}, 0.8f, H(0xFFFFFF, 0.7f));
    Hills(p, 90, 14, 40, 0.5f, H(0xB9E3A6), H(0xD6F0C4));
    Hills(p, 55, 12, 30, 2.0f, H(0x8FCF7E), H(0xA9DC94));
    return b;
}

Bitmap Meadow() {
    Bitmap b = Page();
    Painter p = PainterOf(b);
    p.VerticalGradient({{0, H(0xE9F7D0)}, {0.5f, H(0xD3EEF7)}, {1, H(0x7FC6EC)}});
    // The sun stands in the sky below the top bar (which starts at 587 here).
    p.Fill(
        250, 500, 330, 580,
        [](Vec2 q) {
            return Circle(q, {290, 540}, 26);
        },
        H(0xFFF3B0), 6);
    // The disc of radius 20 goes over the paler, softer halo of radius 26; the other way round the
    // halo would tint it.
    p.Fill(
        250, 500, 330, 580,
        [](Vec2 q) {
            return Circle(q, {290, 540}, 20);
        },
        H(0xFFE98A));
    Hills(p, 110, 18, 50, 1.0f, H(0xA8DB8C), H(0xC5EAA8));
    Hills(p, 70, 14, 36, 3.0f, H(0x7CC46A), H(0x95D381));
    // Multiples of fixed steps, wrapped into the page, scatter the flowers without a random
    // generator, so each run paints the same picture. For i = 9, x is -60 + (483.3 - 480) = -56.7,
    // y is 12 + (155.7 - 150) = 17.7 and the colour is white.
    for (int i = 0; i < 34; ++i) {
        const float x = kLeft + std::fmod(float(i) * 53.7f, kRight - kLeft);
        const float y = 12 + std::fmod(float(i) * 17.3f, 50.0f);
        const Color c = i % 3 == 0 ? H(0xFFFFFF) : i % 3 == 1 ? H(0xFFD6E7) : H(0xFFF08A);
        p.Fill(
            x - 3, y - 3, x + 3, y + 3,
            [=](Vec2 q) {
                return Circle(q, {x, y}, 1.8f);
            },
            c);
    }
    return b;
}

Bitmap Sunset() {
    Bitmap b = Page();
    Painter p = PainterOf(b);
    p.VerticalGradient(
        {{0, H(0xFFD9A0)}, {0.35f, H(0xFFB98C)}, {0.7f, H(0xF49AA6)}, {1, H(0x9C84C9)}});
    p.Fill(
        120, 70, 240, 190,
        [](Vec2 q) {
            return Circle(q, {180, 120}, 46);
        },
        H(0xFFE7B0, 0.9f), 10);
    Hills(p, 95, 16, 44, 0.2f, H(0xC77D8E), H(0xD990A0));
    Hills(p, 60, 12, 32, 2.2f, H(0x9A5E7E), H(0xAC6C8C));
    return b;
}

Bitmap Forest() {
    Bitmap b = Page();
    Painter p = PainterOf(b);
    p.VerticalGradient({{0, H(0xDDEFC9)}, {0.55f, H(0xCDE8D8)}, {1, H(0x9FD3C7)}});
    // Starting at -2 fills the left margin: x runs from -78 to 450, past both edges. std::fmod
    // keeps the sign of its first argument, so trees with a negative i stand below 80: i = -2
    // gives 80 - 6 = 74.
    for (int i = -2; i < 11; ++i)
        Tree(p, {float(i) * 44 + 10, 80 + std::fmod(float(i) * 13.0f, 20.0f)}, 1.2f, H(0x9CCB8A),
             H(0x8A7560));
    Hills(p, 70, 8, 40, 1.0f, H(0x7DB86E), H(0x8CC47C));
    // The nearer row is larger, darker and wider apart, and comes after the first hill so that it
    // stands in front of it.
    for (int i = -2; i < 10; ++i)
        Tree(p, {float(i) * 52 + 30, 40 + std::fmod(float(i) * 7.0f, 12.0f)}, 1.5f, H(0x5FA558),
             H(0x6E5844));
    Hills(p, 30, 8, 30, 2.0f, H(0x4F9148), H(0x5FA558));
    return b;
}

Bitmap Night() {
    Bitmap b = Page();
    Painter p = PainterOf(b);
    p.VerticalGradient({{0, H(0x5A4F8F)}, {0.5f, H(0x34366E)}, {1, H(0x1E2350)}});
    p.Fill(
        240, 520, 330, 610,
        [](Vec2 q) {
            return Circle(q, {285, 565}, 34);
        },
        H(0xFFF3C4, 0.25f), 14);
    p.Fill(
        250, 530, 320, 600,
        [](Vec2 q) {
            // The cut-out disc sits up and to the right by about 14.2. Since 14.2 + 18 exceeds 22,
            // it breaks through the rim and leaves a crescent, thickest at the lower left.
            return Subtract(Circle(q, {285, 565}, 22), Circle(q, {296, 574}, 18));
        },
        H(0xFFF3C4));
    // Scattered like the meadow's flowers, but from y = 200 up, clear of the hills, with radii
    // from 0.9 to 1.9. For i = 7, x is -40.9, y is 465.3 and r is 1.49.
    for (int i = 0; i < 56; ++i) {
        const float x = kLeft + std::fmod(float(i) * 71.3f, kRight - kLeft);
        const float y = 200 + std::fmod(float(i) * 37.9f, kTop - 200);
        const float r = 0.9f + std::fmod(float(i) * 0.37f, 1.0f);
        p.Fill(
            x - 3, y - 3, x + 3, y + 3,
            [=](Vec2 q) {
                return Circle(q, {x, y}, r);
            },
            H(0xFFFFFF, 0.75f));
    }
    Hills(p, 85, 14, 44, 0.8f, H(0x2B2C5E), H(0x34356A));
    Hills(p, 50, 12, 30, 2.6f, H(0x1F2148), H(0x26285A));
    return b;
}

Bitmap Seaside() {
    Bitmap b = Page();
    Painter p = PainterOf(b);
    // Pairs of stops only 0.01 apart make almost hard edges between sand, sea and sky.
    p.VerticalGradient({{0, H(0xF6E7C1)},
                        {0.14f, H(0xF6E7C1)},
                        {0.15f, H(0x5FC1D6)},
                        {0.3f, H(0x8AD6E4)},
                        {0.31f, H(0xE3F4F8)},
                        {1, H(0x8FD0F0)}});
    for (int row = 0; row < 4; ++row) {
        const float y = 105 + float(row) * 21;
        for (int i = -2; i < 9; ++i) {
            // Odd rows shift by 30, half the spacing, so the ripples are staggered.
            const float x = float(i) * 60 + float(row % 2) * 30;
            p.Fill(
                x - 14, y - 4, x + 14, y + 4,
                [=](Vec2 q) {
                    // The centre lies 8 below y and the radius is 10, so the crest comes at y + 2.
                    // The angles, in radians, lie evenly about straight up.
                    return Arc(q, {x, y - 8}, 10, 1.2f, 0.7f, 2.45f);
                },
                H(0xFFFFFF, 0.7f));
        }
    }
    Cloud(p, {90, 560}, 1.1f, H(0xFFFFFF, 0.85f));
    return b;
}

Bitmap LayerCloud() {
    Bitmap b(256, 128);
    Painter p(b);
    auto dist = [](Vec2 q) {
        // The shape reaches from x 18 to 238 and up to y 120, inside the 256 x 128 bitmap, so the
        // soft edge is not cut off.
        float d = Ellipse(q, {128, 44}, 110, 30);
        d = SmoothUnion(d, Circle(q, {90, 66}, 38), 14);
        d = SmoothUnion(d, Circle(q, {150, 74}, 46), 14);
        return d;
    };
    p.Fill(0, 0, 256, 128, dist, H(0xFFFFFF, 0.9f), 4);
    return b;
}

Bitmap LayerLeaf(unsigned rgb) {
    Bitmap b(48, 48);
    Painter p(b);
    auto dist = [](Vec2 q) { return Intersect(Circle(q, {14, 14}, 26), Circle(q, {34, 34}, 26)); };
    p.Fill(0, 0, 48, 48, dist, H(rgb));
    p.Fill(
        0, 0, 48, 48,
        [](Vec2 q) {
            return Segment(q, {10, 10}, {36, 36}, 1.2f);
        },
        Shade(H(rgb), 0.7f));
    return b;
}

Bitmap LayerStar() {
    Bitmap b(48, 48);
    Painter p(b);
    p.Fill(
        0, 0, 48, 48,
        [](Vec2 q) {
            return Circle(q, {24, 24}, 8);
        },
        H(0xFFF6C8, 0.35f), 10);
    p.Fill(
        0, 0, 48, 48,
        [](Vec2 q) {
            return Star(q, {24, 24}, 14, 4, 4);
        },
        H(0xFFFBE0));
    return b;
}

Bitmap LayerFarBird(unsigned rgb, int w, int h) {
    Bitmap b(w, h);
    Painter p(b);
    const float fw = float(w), fh = float(h);
    auto dist = [=](Vec2 q) {
        // Two arcs side by side are the wings. The second range mirrors the first: pi - 2.5 is
        // about 0.64 and pi - 0.5 about 2.64. All lengths are fractions of the bitmap, so the
        // shape follows its size.
        return Union(Arc(q, {fw * 0.3f, fh * 0.1f}, fw * 0.25f, fh * 0.07f, 0.5f, 2.5f),
                     Arc(q, {fw * 0.7f, fh * 0.1f}, fw * 0.25f, fh * 0.07f, 0.64f, 2.64f));
    };
    p.Fill(0, 0, fw, fh, dist, H(rgb));
    return b;
}

Bitmap LayerWave() {
    Bitmap b(256, 48);
    Painter p(b);
    // The sine makes two whole turns over the 256 pixels, so the left and right ends meet at the
    // same height and copies set side by side join without a step.
    p.Fill(
        0, 0, 256, 48,
        [](Vec2 q) { return q.y - (24 + 6 * std::sin(q.x / 256 * 4 * engine::kPi)); },
        H(0xFFFFFF, 0.35f), 2);
    return b;
}

Bitmap LayerPetal() {
    Bitmap b(40, 40);
    Painter p(b);
    p.Fill(
        0, 0, 40, 40,
        [](Vec2 q) {
            return Heart(q, {20, 20}, 30);
        },
        H(0xFFC4D8));
    return b;
}

}  // namespace

void PaintBackgrounds(engine::AtlasBuilder& out) {
    // The order must match sprites::kBackgrounds, which supplies the names by index; moving an
    // entry in one list alone stores a picture under another's name.
    Bitmap (*painters[6])() = {Meadow, Sunset, Forest, Night, Seaside, SpringSky};
    for (size_t i = 0; i < 6; ++i)
        out.Add(std::string(sprites::kBackgrounds[i]), painters[i](),
                SpriteInfo{.pixelsPerUnit = kScale});
    // These sprites are painted in their own pixels, so they go in without the backgrounds'
    // quarter scale.
    out.Add(std::string(layers::kCloud), LayerCloud());
    out.Add(std::string(layers::kLeaf), LayerLeaf(0xE58A2E));
    out.Add(std::string(layers::kStar), LayerStar());
    out.Add(std::string(layers::kFarBird), LayerFarBird(0x7A4A6A, 64, 32));
    out.Add(std::string(layers::kGull), LayerFarBird(0xFFFFFF, 80, 40));
    out.Add(std::string(layers::kWave), LayerWave());
    out.Add(std::string(layers::kPetal), LayerPetal());
}

}  // namespace game::art
