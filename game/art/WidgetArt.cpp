// Buttons, badges, cards, bars and the logo: rounded, soft-shadowed shapes.
// Stretchable ones are painted small with borders for nine-slice drawing.
#include <cmath>

#include "game/art/Painter.h"
#include "game/art/Palette.h"
#include "game/art/SpriteArt.h"
#include "game/art/SpriteNames.h"

// Designated initialisers leave the other fields at their defaults on purpose.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace game::art {
namespace {

using engine::Bitmap;
using engine::SpriteInfo;

Color H(unsigned rgb, float a = 1) {
    return Color::Hex(rgb, a);
}

// A glossy rounded button face: shadow, darker rim, vertical gradient, a
// light band on its upper half.
Bitmap Button(int w, int h, float radius, unsigned base) {
    Bitmap b(w, h);
    Painter p(b);
    const float fw = float(w), fh = float(h);
    // Y grows upwards, so the face sits 3 above the middle to leave room for the shadow below. A
    // 200 by 140 button has its rim at x 6 to 194 and y 12 to 134, which leaves 6 free above and
    // 12 below.
    const Vec2 c{fw / 2, fh / 2 + 3};
    const Vec2 half{fw / 2 - 6, fh / 2 - 9};
    const Color col = H(base);
    // Later Fill calls paint over earlier ones, so the layers must stay in back-to-front order.
    // The shadow is the rim's outline moved down by 5, its edge softened by the last argument.
    p.Fill(
        0, 0, fw, fh,
        [&](Vec2 q) {
            return RoundRect(q, {c.x, c.y - 5}, half, radius);
        },
        H(0x000000, 0.22f), 4);
    p.Fill(
        0, 0, fw, fh, [&](Vec2 q) { return RoundRect(q, c, half, radius); }, Shade(col, 0.78f));
    // The face is 4 narrower on each side, 5 shorter each way and raised by 3, so the rim shows 8
    // below it and only 2 above, which gives the button thickness. The radius shrinks by 4 too, so
    // the corners follow the rim's. The gradient factor spans the rim: at height 140, y 12 gives 0
    // and y 134 gives 1.
    p.Fill(
        0, 0, fw, fh,
        [&](Vec2 q) {
            return RoundRect(q, {c.x, c.y + 3}, {half.x - 4, half.y - 5}, radius - 4);
        },
        [&](Vec2 q) { return Mix(col, Shade(col, 1.25f), (q.y - c.y + half.y) / (2 * half.y)); });
    // At height 140 this band is centred at y 100.45 with a half height of 23.18, so it stays
    // above the centre line at 73 and below the face's top at 132. The radius never drops under 2,
    // however small the button's own radius is.
    p.Fill(
        0, 0, fw, fh,
        [&](Vec2 q) {
            return RoundRect(q, {c.x, c.y + half.y * 0.45f}, {half.x - 14, half.y * 0.38f},
                             std::max(2.0f, radius * 0.6f));
        },
        H(0xFFFFFF, 0.22f), 2);
    return b;
}

// Stacks discs of shrinking radius: 78 in white, 71 in a darker shade, 67 for the face. What stays
// visible of the first is a white ring 7 wide. The size is fixed and callers choose only the
// colour.
Bitmap RoundButton(Color col) {
    Bitmap b(170, 170);
    Painter p(b);
    const Vec2 c{85, 88};
    p.Fill(
        0, 0, 170, 170,
        [&](Vec2 q) {
            return Circle(q, {85, 80}, 76);
        },
        H(0x000000, 0.22f), 5);
    p.Fill(
        0, 0, 170, 170, [&](Vec2 q) { return Circle(q, c, 78); }, H(0xFFFFFF));
    p.Fill(
        0, 0, 170, 170, [&](Vec2 q) { return Circle(q, c, 71); }, Shade(col, 0.8f));
    // Raising the face by 3 leaves the dark rim 7 thick at the bottom (y 17 to 24) and 1 thick at
    // the top (y 158 to 159).
    p.Fill(
        0, 0, 170, 170,
        [&](Vec2 q) {
            return Circle(q, {c.x, c.y + 3}, 67);
        },
        [&](Vec2 q) { return Mix(col, Shade(col, 1.3f), (q.y - 20) / 130); });
    p.Fill(
        0, 0, 170, 170,
        [&](Vec2 q) {
            return Ellipse(q, {c.x, c.y + 36}, 42, 18);
        },
        H(0xFFFFFF, 0.25f), 3);
    return b;
}

// A white disc of radius 30 under a coloured one of radius 25 leaves a ring 5 wide, and 2 free
// pixels between the ring and the bitmap's edge.
Bitmap Badge() {
    Bitmap b(64, 64);
    Painter p(b);
    p.Fill(
        0, 0, 64, 64,
        [](Vec2 q) {
            return Circle(q, {32, 32}, 30);
        },
        H(0xFFFFFF));
    p.Fill(
        0, 0, 64, 64,
        [](Vec2 q) {
            return Circle(q, {32, 32}, 25);
        },
        [](Vec2 q) { return Mix(Shade(H(kBadge), 0.85f), Shade(H(kBadge), 1.15f), q.y / 64); });
    return b;
}

Bitmap Ads() {
    Bitmap b(64, 64);
    Painter p(b);
    p.Fill(
        0, 0, 64, 64,
        [](Vec2 q) {
            return RoundRect(q, {32, 32}, {29, 29}, 12);
        },
        H(0xFFFFFF));
    p.Fill(
        0, 0, 64, 64,
        [](Vec2 q) {
            return RoundRect(q, {32, 32}, {24, 24}, 9);
        },
        [](Vec2 q) { return Mix(H(0x6A4FE0), H(0x9B7BFF), q.y / 64); });
    // The corners average to (32, 32), so the triangle balances on the tile's centre although its
    // box, x 25 to 46, lies right of it.
    const Vec2 tri[3] = {{25, 19}, {25, 45}, {46, 32}};
    // Shapes are signed distances, negative inside. Subtracting 2 moves the outline out by 2 and
    // rounds the sharp corners.
    p.Fill(
        0, 0, 64, 64, [&](Vec2 q) { return Polygon(q, tri, 3) - 2; }, H(0xFFFFFF));
    return b;
}

// The curved corners must stay inside the 60 wide borders given in PaintWidgets, or stretching
// would distort them. The rim starts at x 10 and y 12 with radius 44, so its curves end at x 54
// and y 56. Check this again when changing the radius, the offsets or the borders.
Bitmap Panel() {
    Bitmap b(160, 160);
    Painter p(b);
    p.Fill(
        0, 0, 160, 160,
        [](Vec2 q) {
            return RoundRect(q, {80, 76}, {70, 70}, 44);
        },
        H(0x000000, 0.25f), 8);
    p.Fill(
        0, 0, 160, 160,
        [](Vec2 q) {
            return RoundRect(q, {80, 82}, {70, 70}, 44);
        },
        H(0xE9C99A));
    p.Fill(
        0, 0, 160, 160,
        [](Vec2 q) {
            return RoundRect(q, {80, 83}, {64, 64}, 39);
        },
        H(kCream));
    return b;
}

// The constant distance of -10 puts every pixel well inside the shape, so no edge is softened and
// the colour reaches the bitmap's border.
Bitmap Solid(int w, int h, Color c) {
    Bitmap b(w, h);
    Painter p(b);
    p.Fill(
        0, 0, float(w), float(h), [](Vec2) { return -10.0f; }, c);
    return b;
}

// The rectangle is larger than the bitmap on purpose: it spans x -40 to 240 and y 10 to 210. Its
// rounded corners and its other three sides fall outside, so only a straight bottom edge at y 10
// is seen.
Bitmap TopBar() {
    Bitmap b(200, 140);
    Painter p(b);
    p.Fill(
        0, 0, 200, 140,
        [](Vec2 q) {
            return RoundRect(q, {100, 110}, {140, 100}, 40);
        },
        H(0xFFFFFF, 0.45f), 2);
    return b;
}

// A border 4 wide around a white field. The outer curve ends 24 from each side of the bitmap (4 of
// margin plus radius 20), which fits the borders of 30 used by the three sprites that share this
// picture.
Bitmap InputField() {
    Bitmap b(120, 90);
    Painter p(b);
    p.Fill(
        0, 0, 120, 90,
        [](Vec2 q) {
            return RoundRect(q, {60, 45}, {56, 41}, 20);
        },
        H(0xC9B495));
    p.Fill(
        0, 0, 120, 90,
        [](Vec2 q) {
            return RoundRect(q, {60, 45}, {52, 37}, 17);
        },
        H(0xFFFFFF));
    return b;
}

Bitmap Light() {
    Bitmap b(256, 256);
    Painter p(b);
    const Vec2 c{128, 128};
    p.Fill(
        0, 0, 256, 256,
        [&](Vec2 q) {
            const Vec2 d = q - c;
            const float a = std::atan2(d.y, d.x);
            // The absolute sine of six times the angle peaks twelve times in a full turn, which
            // gives twelve rays. Each adds up to 40 to the base radius of 70, so the tips reach
            // 110 and leave room for the soft edge of 12 before the bitmap ends at 128.
            const float ray = std::fabs(std::sin(a * 6)) * 40;
            // The opacity below falls from 0.75 at the centre to 0 at distance 128. Corner pixels
            // lie farther out, up to about 181, so it is held at 0 there instead of turning
            // negative.
            return d.Length() - 70 - ray;
        },
        [&](Vec2 q) { return H(0xFFF1A8, std::max(0.0f, 0.75f - (q - c).Length() / 128 * 0.75f)); },
        12);
    return b;
}

// Both radii equal half their shape's height, so the ends are half circles. Both curves end at x
// 20, exactly the side border given in PaintWidgets.
Bitmap LoadingBar() {
    Bitmap b(120, 40);
    Painter p(b);
    p.Fill(
        0, 0, 120, 40,
        [](Vec2 q) {
            return RoundRect(q, {60, 20}, {58, 18}, 18);
        },
        H(0xFFFFFF));
    p.Fill(
        0, 0, 120, 40,
        [](Vec2 q) {
            return RoundRect(q, {60, 20}, {54, 14}, 14);
        },
        H(0x8A6A4A, 0.45f));
    return b;
}

// The fill is 28 high, y 6 to 34, the same as the groove in LoadingBar. It is painted at its full
// length because the colour changes along x.
Bitmap LoadingFill() {
    Bitmap b(700, 40);
    Painter p(b);
    p.Fill(
        0, 0, 700, 40,
        [](Vec2 q) {
            return RoundRect(q, {350, 20}, {346, 14}, 14);
        },
        [](Vec2 q) { return Mix(H(0x7BD35A), H(0xFFD54A), q.x / 700); });
    p.Fill(
        0, 0, 700, 40,
        [](Vec2 q) {
            return RoundRect(q, {350, 27}, {336, 4}, 4);
        },
        H(0xFFFFFF, 0.35f));
    return b;
}

// The title emblem: two birds on a branch inside a rounded banner.
Bitmap Logo() {
    Bitmap b(700, 300);
    Painter p(b);
    p.Fill(
        0, 0, 700, 300,
        [](Vec2 q) {
            return RoundRect(q, {350, 140}, {330, 120}, 110);
        },
        H(0x000000, 0.2f), 10);
    p.Fill(
        0, 0, 700, 300,
        [](Vec2 q) {
            return RoundRect(q, {350, 150}, {330, 120}, 110);
        },
        [](Vec2 q) { return Mix(H(0x7FCBEF), H(0xC9F0FF), q.y / 300); });
    // The branch comes before the birds so that their bodies, which reach down to y 100, cover its
    // upper edge.
    p.Fill(
        0, 0, 700, 300,
        [](Vec2 q) {
            return Segment(q, {120, 92}, {580, 104}, 10);
        },
        H(0x8B5A2B));
    const unsigned cols[2] = {0xE69F00, 0x56B4E9};
    // The second bird mirrors the first: dir flips each sideways offset, so the two face each
    // other.
    for (int i = 0; i < 2; ++i) {
        const float x = i == 0 ? 290.0f : 410.0f;
        const float dir = i == 0 ? 1.0f : -1.0f;
        const Color c = H(cols[i]);
        p.Fill(
            x - 70, 90, x + 70, 240,
            [&](Vec2 q) {
                return Ellipse(q, {x, 150}, 52, 50);
            },
            c);
        p.Fill(
            x - 70, 90, x + 70, 240,
            [&](Vec2 q) {
                return Ellipse(q, {x + dir * 10, 140}, 30, 28);
            },
            Shade(c, 1.5f));
        p.Fill(
            x - 70, 90, x + 70, 240,
            [&](Vec2 q) {
                return Circle(q, {x + dir * 20, 172}, 13);
            },
            H(0xFFFFFF));
        p.Fill(
            x - 70, 90, x + 70, 240,
            [&](Vec2 q) {
                return Circle(q, {x + dir * 24, 172}, 7);
            },
            H(kInk));
        // The tips lie at x 354 and 346, so the beaks meet and slightly overlap at the middle, x
        // 350. They reach farther out than the body, hence the wider box in the next call.
        const Vec2 beak[3] = {{x + dir * 44, 164}, {x + dir * 44, 148}, {x + dir * 64, 156}};
        p.Fill(
            x - 80, 90, x + 80, 240, [&](Vec2 q) { return Polygon(q, beak, 3) - 2; }, H(0xFF9F1C));
    }
    p.Fill(
        0, 0, 700, 300,
        [](Vec2 q) {
            return Heart(q, {350, 218}, 40);
        },
        H(0xFF6B8A));
    return b;
}

// The sign is painted only in the left part, x 30 to 150; the rest of the dark plate stays empty.
Bitmap NoInternet() {
    Bitmap b(600, 160);
    Painter p(b);
    p.Fill(
        0, 0, 600, 160,
        [](Vec2 q) {
            return RoundRect(q, {300, 78}, {292, 72}, 40);
        },
        H(0x000000, 0.2f), 6);
    p.Fill(
        0, 0, 600, 160,
        [](Vec2 q) {
            return RoundRect(q, {300, 82}, {292, 72}, 40);
        },
        H(0x4A3A5A, 0.92f));
    const Vec2 c{90, 58};
    // Three arcs of radius 18, 34 and 50 open upwards, from 45 to 135 degrees, around the dot
    // painted next.
    for (int i = 0; i < 3; ++i)
        p.Fill(
            30, 30, 150, 140,
            [&](Vec2 q) {
                return Arc(q, c, 18 + float(i) * 16, 4.5f, engine::kPi * 0.25f,
                           engine::kPi * 0.75f);
            },
            H(0xFFFFFF, 0.9f));
    p.Fill(
        30, 30, 150, 140, [&](Vec2 q) { return Circle(q, c, 6); }, H(0xFFFFFF));
    // The stroke comes last so that it crosses out the arcs. Its box starts at y 20, since the
    // thick lower end at y 30 would be cut off by the box used above.
    p.Fill(
        30, 20, 150, 140,
        [](Vec2 q) {
            return Segment(q, {50, 30}, {130, 120}, 5);
        },
        H(0xFF6B6B));
    return b;
}

// A five-pointed star: the lit rating star in gold, the slot a pale dent.
Bitmap StarSprite(bool lit) {
    Bitmap b(120, 120);
    Painter p(b);
    const Vec2 c{60, 58};
    const float turn = engine::kPi / 2;
    if (lit) {
        p.Fill(
            0, 0, 120, 120,
            [&](Vec2 q) {
                return Star(q, {c.x, c.y - 4}, 54, 24, 5, turn) - 3;
            },
            H(0x000000, 0.2f), 4);
        p.Fill(
            0, 0, 120, 120, [&](Vec2 q) { return Star(q, c, 54, 24, 5, turn) - 3; },
            Shade(H(kGold), 0.8f));
        p.Fill(
            0, 0, 120, 120,
            [&](Vec2 q) {
                return Star(q, {c.x, c.y + 2}, 46, 20, 5, turn) - 2;
            },
            [&](Vec2 q) { return Mix(H(kGold), H(0xFFF09A), q.y / 120); });
    } else {
        // The slot has the same centre and outline as the lit star's rim, so a lit star drawn at
        // the same place covers it exactly. It gets no shadow, which makes it look sunken.
        p.Fill(
            0, 0, 120, 120, [&](Vec2 q) { return Star(q, c, 54, 24, 5, turn) - 3; }, H(0xD9C4A3));
        p.Fill(
            0, 0, 120, 120,
            [&](Vec2 q) {
                return Star(q, {c.x, c.y + 2}, 44, 19, 5, turn) - 2;
            },
            H(0xEAD9BE));
    }
    return b;
}

}  // namespace

// Adds each widget picture to the atlas under its sprite name. Borders are in pixels of the
// painted bitmap and must be changed together with the shape they belong to.
void PaintWidgets(engine::AtlasBuilder& out) {
    out.Add(std::string(sprites::kButtonRound), RoundButton(H(kButton)));
    out.Add(std::string(sprites::kButtonRoundOff), RoundButton(H(kSwitchOff)));
    // The borders leave a middle of 60 by 20 to stretch. Sideways the rim's curve ends at 6 + 56 =
    // 62, inside the border of 70.
    out.Add(std::string(sprites::kButtonWide), Button(200, 140, 56, kPrimary),
            SpriteInfo{.pixelsPerUnit = 1,
                       .borderLeft = 70,
                       .borderBottom = 60,
                       .borderRight = 70,
                       .borderTop = 60});
    const SpriteInfo wide{.pixelsPerUnit = 1,
                          .borderLeft = 70,
                          .borderBottom = 60,
                          .borderRight = 70,
                          .borderTop = 60};
    out.Add(std::string(sprites::kButtonUse), Button(200, 140, 56, 0x4F9BE8), wide);
    out.Add(std::string(sprites::kButtonPrice), Button(200, 140, 56, kButton), wide);
    out.Add(std::string(sprites::kButtonAds), Button(200, 140, 56, 0x8A63E8), wide);
    // Tabs use a smaller radius, so smaller borders do: sideways the curve ends at 6 + 40 = 46,
    // inside 50.
    const SpriteInfo tab{.pixelsPerUnit = 1,
                         .borderLeft = 50,
                         .borderBottom = 50,
                         .borderRight = 50,
                         .borderTop = 50};
    out.Add(std::string(sprites::kTab), Button(160, 120, 40, 0xC9A27A), tab);
    out.Add(std::string(sprites::kTabOn), Button(160, 120, 40, kButton), tab);
    const SpriteInfo card{.pixelsPerUnit = 1,
                          .borderLeft = 30,
                          .borderBottom = 30,
                          .borderRight = 30,
                          .borderTop = 30};
    out.Add(std::string(sprites::kCell), InputField(), card);
    out.Add(std::string(sprites::kCoinBox), InputField(), card);
    out.Add(std::string(sprites::kStar), StarSprite(true));
    out.Add(std::string(sprites::kStarSlot), StarSprite(false));
    out.Add(std::string(sprites::kBadge), Badge());
    out.Add(std::string(sprites::kAds), Ads());
    out.Add(std::string(sprites::kPanel), Panel(),
            SpriteInfo{.pixelsPerUnit = 1,
                       .borderLeft = 60,
                       .borderBottom = 60,
                       .borderRight = 60,
                       .borderTop = 60});
    // One flat colour looks the same at any size, so 8 by 8 pixels without borders are enough.
    out.Add(std::string(sprites::kDim), Solid(8, 8, H(0x1A1030, 0.6f)));
    out.Add(std::string(sprites::kTopBar), TopBar(),
            SpriteInfo{.pixelsPerUnit = 1,
                       .borderLeft = 60,
                       .borderBottom = 60,
                       .borderRight = 60,
                       .borderTop = 20});
    out.Add(std::string(sprites::kInputField), InputField(),
            SpriteInfo{.pixelsPerUnit = 1,
                       .borderLeft = 30,
                       .borderBottom = 30,
                       .borderRight = 30,
                       .borderTop = 30});
    out.Add(std::string(sprites::kLight), Light());
    out.Add(std::string(sprites::kLoadingBar), LoadingBar(),
            SpriteInfo{.pixelsPerUnit = 1,
                       .borderLeft = 20,
                       .borderBottom = 19,
                       .borderRight = 20,
                       .borderTop = 19});
    out.Add(std::string(sprites::kLoadingFill), LoadingFill());
    out.Add(std::string(sprites::kLogo), Logo());
    out.Add(std::string(sprites::kNoInternet), NoInternet());
}

}  // namespace game::art
