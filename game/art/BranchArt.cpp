// Six branch styles in the branch's 430 x 160 rectangle: the twig runs along
// the bottom 40 units, thick where it grows from the screen's edge (x = 0)
// and thinning inwards; leaves, blossoms or snow dress it. The rest of the
// rectangle stays clear for the birds.
#include <cmath>

#include "game/art/Painter.h"
#include "game/art/SpriteArt.h"
#include "game/art/SpriteNames.h"

namespace game::art {
namespace {

using engine::Bitmap;

constexpr int kW = 430, kH = 160;

Color H(unsigned rgb, float a = 1) {
    return Color::Hex(rgb, a);
}

// The twig's centre line and thickness at x.
float TwigY(float x) {
    return 20 + 3 * std::sin(x / 70.0f) - x * 0.006f;
}
// Half the thickness: 13 at the screen's edge and about 6.4 at x = 410.
float TwigR(float x) {
    return 13 - x * 0.016f;
}
// Measures straight up and down rather than at right angles to the twig, which is close enough
// because the centre line is nearly flat. Past x = 410 a circle of the local radius rounds the
// end; both formulas agree at the seam, so no step shows.
float TwigDist(Vec2 q) {
    const float x = std::clamp(q.x, -10.0f, 410.0f);
    float d = std::fabs(q.y - TwigY(x)) - TwigR(x);
    if (q.x > 410) d = Circle(q, {410, TwigY(410)}, TwigR(410));
    return d;
}

// Packed RGB values: `bark` colours the side twig, and the other two are the ends of the main
// twig's gradient.
struct Style {
    unsigned bark, barkDark, barkLight;
};

void PaintTwig(Painter& p, const Style& s) {
    // A soft shadow under the twig, then the bark with a lit upper edge.
    p.Fill(
        0, 0, kW, 40,
        [](Vec2 q) {
            // Sampling 4 units higher moves the shape 4 units down. The bark is painted afterwards
            // and covers all but the lower edge.
            return TwigDist({q.x, q.y + 4});
        },
        H(0x000000, 0.18f), 5);
    p.Fill(
        0, 0, kW, 40, TwigDist,
        [&](Vec2 q) {
            const float t = (q.y - TwigY(q.x)) / TwigR(q.x);  // -1 bottom .. 1 top
            return Mix(H(s.barkDark), H(s.barkLight), 0.5f + 0.5f * t);
        },
        1.2f);
    // A side twig growing up and out.
    p.Fill(
        250, 10, 330, 60,
        [](Vec2 q) {
            // The outer end, (318, 46), is where Oak and Birch root their leaves, so moving it
            // means moving them too.
            return Segment(q, {270, 24}, {318, 46}, 3.5f);
        },
        H(s.bark));
}

// `angle` is in radians, counter-clockwise from +x. The blade is the overlap of two circles set
// off to either side of the axis. For `len` 44 their radius is 30 and their offset 24.2, giving a
// blade 11.6 wide that runs from about 4 to 40 along the axis. The vein starts at `base`, so it
// also serves as the stalk across that first gap.
void Leaf(Painter& p, Vec2 base, float angle, float len, Color c) {
    const Vec2 dir{std::cos(angle), std::sin(angle)};
    const Vec2 tip = base + dir * len;
    const Vec2 mid = base + dir * (len * 0.5f);
    const Vec2 n{-dir.y, dir.x};
    const float w = len * 0.32f;
    auto dist = [=](Vec2 q) {
        return Intersect(Circle(q, mid + n * (len * 0.55f), len * 0.55f + w * 0.1f + len * 0.1f),
                         Circle(q, mid - n * (len * 0.55f), len * 0.55f + w * 0.1f + len * 0.1f));
    };
    const float x0 = std::min(base.x, tip.x) - w, x1 = std::max(base.x, tip.x) + w;
    const float y0 = std::min(base.y, tip.y) - w, y1 = std::max(base.y, tip.y) + w;
    p.Fill(x0, y0, x1, y1, dist, [=](Vec2 q) {
        const float side = (q - mid).x * n.x + (q - mid).y * n.y;
        // Positive means left of the direction from base to tip; that half is painted lighter.
        return side > 0 ? Shade(c, 1.15f) : c;
    });
    p.Fill(
        x0, y0, x1, y1, [=](Vec2 q) { return Segment(q, base, tip - dir * (len * 0.15f), 0.9f); },
        Shade(c, 0.7f));
}

void Blossom(Painter& p, Vec2 c, float r, Color petal, Color heart) {
    for (int i = 0; i < 5; ++i) {
        // The first petal points straight up and the rest follow every 72 degrees. Neighbouring
        // centres are about 0.65 r apart and the petals 0.96 r wide, so they overlap without gaps.
        // The heart goes on last to cover the middle.
        const float a = engine::kPi / 2 + float(i) * 2 * engine::kPi / 5;
        const Vec2 pc = c + Vec2{std::cos(a), std::sin(a)} * (r * 0.55f);
        p.Fill(
            pc.x - r, pc.y - r, pc.x + r, pc.y + r,
            [=](Vec2 q) { return Circle(q, pc, r * 0.48f); }, petal);
    }
    p.Fill(
        c.x - r, c.y - r, c.x + r, c.y + r, [=](Vec2 q) { return Circle(q, c, r * 0.25f); }, heart);
}

void MapleLeaf(Painter& p, Vec2 c, float r, float rot, Color col) {
    p.Fill(
        c.x - r, c.y - r, c.x + r, c.y + r,
        [=](Vec2 q) { return Star(q, c, r, r * 0.5f, 5, rot) - r * 0.06f; }, col);
}

Bitmap Oak() {
    Bitmap b(kW, kH);
    Painter p(b);
    PaintTwig(p, {0x8B5A2B, 0x6B4220, 0xA8743E});
    Leaf(p, {318, 46}, 0.9f, 44, H(0x6DBE4B));
    Leaf(p, {318, 46}, -0.1f, 38, H(0x58A83C));
    return b;
}

Bitmap Birch() {
    Bitmap b(kW, kH);
    Painter p(b);
    PaintTwig(p, {0xE9E4DA, 0xBDB6AA, 0xFAF8F2});
    for (int i = 0; i < 9; ++i) {
        // Uneven spacing keeps the marks from looking regular: x = 20, 68, 116, then 149. The last
        // is at 374, short of the twig's end.
        const float x = 20 + float(i) * 43 + float(i % 3) * 5;
        p.Fill(
            x - 8, 0, x + 8, 40,
            [=](Vec2 q) {
                // Alternates 2 units below and above the centre line. Intersecting with the twig
                // stops a mark from spilling over its edge.
                return Intersect(RoundRect(q, {x, TwigY(x) + float(i % 2) * 4 - 2}, {5, 2.2f}, 2),
                                 TwigDist(q));
            },
            H(0x4A443C, 0.85f));
    }
    Leaf(p, {318, 46}, 1.0f, 30, H(0xB5D65A));
    Leaf(p, {318, 46}, 0.2f, 26, H(0x9CC446));
    return b;
}

Bitmap Cherry() {
    Bitmap b(kW, kH);
    Painter p(b);
    PaintTwig(p, {0x7A4038, 0x5A2C28, 0x95544A});
    Blossom(p, {318, 48}, 14, H(0xFFC6DA), H(0xE86A95));
    Blossom(p, {180, 34}, 11, H(0xFFD9E6), H(0xE86A95));
    Blossom(p, {395, 26}, 10, H(0xFFC6DA), H(0xE86A95));
    Blossom(p, {60, 38}, 10, H(0xFFD9E6), H(0xE86A95));
    return b;
}

Bitmap Bamboo() {
    Bitmap b(kW, kH);
    Painter p(b);
    // Spans x from -7 to 417, so the rounded left end falls outside the picture and the stem seems
    // to come in from the screen's edge. Its height runs from 9 to 31, which the gradient below
    // maps to 0 .. 1.
    auto stem = [](Vec2 q) { return RoundRect(q, {205, 20}, {212, 11}, 10); };
    p.Fill(
        0, 0, kW, 40,
        [&](Vec2 q) {
            return stem({q.x, q.y + 4});
        },
        H(0x000000, 0.18f), 5);
    p.Fill(0, 0, kW, 40, stem,
           [](Vec2 q) { return Mix(H(0x5E9E3A), H(0xA7D96B), (q.y - 9) / 22); });
    for (int i = 1; i < 5; ++i) {
        const float x = float(i) * 90;
        p.Fill(
            x - 4, 5, x + 4, 35,
            [=](Vec2 q) {
                // The joints at x = 90, 180, 270 and 360 are 24 high against the stem's 22, so
                // they stand out by one unit on each side.
                return RoundRect(q, {x, 20}, {2.2f, 12}, 2);
            },
            H(0x4C8A2E));
    }
    Leaf(p, {300, 28}, 0.5f, 46, H(0x7CC04E));
    Leaf(p, {120, 28}, 1.2f, 36, H(0x8ACB58));
    return b;
}

Bitmap Maple() {
    Bitmap b(kW, kH);
    Painter p(b);
    PaintTwig(p, {0x7E5230, 0x5E3A20, 0x9A6842});
    MapleLeaf(p, {320, 52}, 17, 0.2f, H(0xE8572A));
    MapleLeaf(p, {296, 40}, 13, -0.3f, H(0xF2A03C));
    MapleLeaf(p, {150, 36}, 12, 0.1f, H(0xD9412A));
    return b;
}

Bitmap Winter() {
    Bitmap b(kW, kH);
    Painter p(b);
    PaintTwig(p, {0x6F6A7A, 0x54505E, 0x8A8596});
    // Snow resting on the twig's upper side.
    p.Fill(
        0, 0, kW, 48,
        [](Vec2 q) {
            const float x = std::clamp(q.x, 0.0f, 400.0f);
            // Snow fills the band from 3 units below the twig's upper edge, so no bark shows
            // between, to 2 .. 6 units above it as the sine varies. Past x = 404 the added
            // distance closes the band within a few units, before the twig's rounded end.
            const float top = TwigY(x) + TwigR(x);
            const float bump = 4 + 2 * std::sin(q.x / 23.0f);
            return Intersect(q.y - (top + bump), (top - 3) - q.y + 0 * x) +
                   (q.x > 404 ? (q.x - 404) : 0);
        },
        H(0xFFFFFF), 1.2f);
    for (int i = 0; i < 5; ++i) {
        const float x = 40 + float(i) * 78;
        // One unit inside the twig's lower edge, so each icicle is joined to it. Lengths alternate
        // between 10 and 14; the first hangs from about y = 10 down to 0.
        const float y = TwigY(x) - TwigR(x) + 1;
        const Vec2 tri[3] = {{x - 4, y}, {x + 4, y}, {x, y - 10 - float(i % 2) * 4}};
        p.Fill(
            x - 6, y - 16, x + 6, y + 1, [&](Vec2 q) { return Polygon(q, tri, 3); },
            H(0xCFEFFF, 0.9f));
    }
    return b;
}

// Every style in its two looks. By day a branch is drawn round with a deep shade of its own
// colour, as the birds are with ink, so it stands out from the pale and the sunset skies; at
// night the same branch wears a pale moonlit edge in its place, so it stands out from the dark.
// The rims keep each style's hue: oak and maple brown, birch grey, cherry red-brown, bamboo
// green, the winter twig slate.
struct Look {
    Bitmap (*paint)();
    unsigned dayRim, moonRim;
};
constexpr Look kLooks[6] = {{Oak, 0x492F16, 0xD2B898},    {Birch, 0x38342E, 0xE4E0D6},
                            {Cherry, 0x502A25, 0xE6C2C6}, {Bamboo, 0x233B16, 0xA9D88E},
                            {Maple, 0x482F1C, 0xE8C2A4},  {Winter, 0x36333B, 0xCDD6EE}};
constexpr float kRimWidth = 3.5f;

}  // namespace

void PaintBranches(engine::AtlasBuilder& out) {
    for (size_t i = 0; i < 6; ++i) {
        const Bitmap art = kLooks[i].paint();
        out.Add(std::string(sprites::kBranches[i]), Rimmed(art, H(kLooks[i].dayRim), kRimWidth));
        out.Add(std::string(sprites::kBranchesMoonlit[i]),
                Rimmed(art, H(kLooks[i].moonRim), kRimWidth));
    }
}

}  // namespace game::art
