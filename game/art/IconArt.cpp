// The icons of the round buttons and the top bar: white shapes with a soft
// dark shadow, painted at 128 pixels for a 100-unit icon.
#include <cmath>

#include "game/art/Painter.h"
#include "game/art/SpriteArt.h"
#include "game/art/SpriteNames.h"

// Designated initialisers leave the other fields at their defaults on purpose.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace game::art {
namespace {

using engine::Bitmap;

// Goes with the 1.28 pixels per unit in PaintIcons (128 / 1.28 = 100 units). The shapes use
// literal pixel coordinates, so changing this alone does not scale them.
constexpr int kS = 128;
constexpr float kPi = engine::kPi;

// Paints `dist` as a white icon over a soft shadow.
template <class Dist>
Bitmap Icon(Dist dist) {
    Bitmap b(kS, kS);
    Painter p(b);
    // The sample point is moved up by 5, so the shape lands 5 pixels lower. The shadow must go
    // first, because Fill blends over what is already there and would darken the white face.
    p.Fill(
        0, 0, kS, kS,
        [&](Vec2 q) {
            return dist(Vec2{q.x, q.y + 5});
        },
        Color::Hex(0x6B3A10, 0.35f), 4);
    p.Fill(0, 0, kS, kS, dist, Color::Hex(0xFFFFFF), 1.2f);
    return b;
}

// `dir` should be close to unit length, since it scales both length and width: size 20 gives a
// triangle 20 long and 30 across its base. Taking 2.5 off the distance grows it all round and
// rounds the corners, so it reaches a little past `tip`.
float ArrowHead(Vec2 q, Vec2 tip, Vec2 dir, float size) {
    const Vec2 n{-dir.y, dir.x};
    const Vec2 back = tip - dir * size;
    const Vec2 tri[3] = {tip, back + n * (size * 0.75f), back - n * (size * 0.75f)};
    return Polygon(q, tri, 3) - 2.5f;
}

float Undo(Vec2 q) {
    const Vec2 c{68, 58};
    const float arc = Arc(q, c, 30, 7, -kPi * 0.35f, kPi * 1.0f);
    // The arc's end at angle pi, (38, 58), where a counter-clockwise stroke heads straight down.
    // The head's tip is at (38, 36) and its base at y 56, under the arc's round end.
    const Vec2 end{c.x - 30, c.y};
    return Union(arc, ArrowHead(q, end + Vec2{0, -22}, {0, -1}, 20));
}

float Restart(Vec2 q) {
    const Vec2 c{64, 62};
    // The end angle passes a full turn because Arc measures angles from a0 onwards: the ring runs
    // from 112 degrees round to 54, leaving a gap of about 58 degrees at the top.
    const float arc = Arc(q, c, 32, 7, kPi * 0.62f, kPi * 2.3f);
    const Vec2 end{c.x + 32 * std::cos(kPi * 0.62f), c.y + 32 * std::sin(kPi * 0.62f)};
    return Union(arc, ArrowHead(q, end + Vec2{-14, -8}, {-0.85f, -0.5f}, 20));
}

float AddBranch(Vec2 q) {
    float d = Segment(q, {18, 38}, {92, 50}, 7);
    d = Union(d, Segment(q, {62, 46}, {78, 66}, 4.5f));
    const float plus =
        Union(RoundRect(q, {92, 92}, {22, 7}, 5), RoundRect(q, {92, 92}, {7, 22}, 5));
    return Union(d, plus);
}

float Skip(Vec2 q) {
    const Vec2 t1[3] = {{22, 34}, {22, 94}, {62, 64}};
    const Vec2 t2[3] = {{58, 34}, {58, 94}, {98, 64}};
    float d = Polygon(q, t1, 3) - 4;
    d = Union(d, Polygon(q, t2, 3) - 4);
    return Union(d, RoundRect(q, {106, 64}, {6, 30}, 4));
}

float RemoveFog(Vec2 q) {
    // The curl starts exactly where its line ends: (80, 92) less the radius 14 is (80, 78). The
    // lowest line does the same at (70, 34), so move a line's end and its arc's centre together.
    float d =
        Union(Segment(q, {16, 78}, {80, 78}, 6), Arc(q, {80, 92}, 14, 6, -kPi / 2, kPi * 0.9f));
    d = Union(d, Segment(q, {26, 56}, {100, 56}, 6));
    d = Union(
        d, Union(Segment(q, {16, 34}, {70, 34}, 6), Arc(q, {70, 22}, 12, 6, -kPi * 0.9f, kPi / 2)));
    return d;
}

float Settings(Vec2 q) {
    const Vec2 c{64, 64};
    const float gear = Star(q, c, 50, 38, 8) - 4;
    // The disc rounds the valleys between the teeth. The hole is cut last, or the disc would fill
    // it again.
    return Subtract(SmoothUnion(gear, Circle(q, c, 40), 4), Circle(q, c, 16));
}

float Shop(Vec2 q) {
    const float bag = RoundRect(q, {64, 52}, {40, 34}, 10);
    const float handle = Arc(q, {64, 86}, 20, 6, 0, kPi);
    return Union(bag, handle);
}

float Developer(Vec2 q) {
    float d = Segment(q, {36, 36}, {80, 80}, 10);
    d = Union(d, Subtract(Circle(q, {88, 88}, 24), Circle(q, {100, 100}, 14)));
    return d;
}

float Note(Vec2 q) {
    float d = Union(Ellipse(q, {44, 30}, 17, 13), Ellipse(q, {90, 40}, 17, 13));
    d = Union(d, Segment(q, {58, 32}, {58, 100}, 5));
    d = Union(d, Segment(q, {104, 42}, {104, 110}, 5));
    return Union(d, Segment(q, {58, 100}, {104, 110}, 8));
}

float Speaker(Vec2 q) {
    const Vec2 cone[4] = {{22, 50}, {22, 78}, {66, 108}, {66, 20}};
    float d = Polygon(q, cone, 4) - 3;
    // Both waves are centred on the cone's wide edge; their bands cover radii 17 to 27 and 35 to
    // 45.
    d = Union(d, Arc(q, {66, 64}, 22, 5, -kPi * 0.3f, kPi * 0.3f));
    return Union(d, Arc(q, {66, 64}, 40, 5, -kPi * 0.3f, kPi * 0.3f));
}

// A phone on its side-lines: buzzing.
float Vibration(Vec2 q) {
    const float body =
        Subtract(RoundRect(q, {64, 64}, {24, 40}, 8), RoundRect(q, {64, 68}, {15, 28}, 3));
    float d = Union(body, Circle(q, {64, 32}, 4));
    for (float side : {-1.0f, 1.0f}) {
        d = Union(d, Segment(q, {64 + side * 36, 48}, {64 + side * 36, 80}, 4.5f));
        d = Union(d, Segment(q, {64 + side * 48, 54}, {64 + side * 48, 74}, 4.5f));
    }
    return d;
}

// The off look: the icon cut by a slash, with the slash drawn.
template <float (*F)(Vec2)>
float Off(Vec2 q) {
    // The shape is a template argument, so Off<Note> is itself a plain function that Icon can
    // take. The cut reaches 13 to each side and the slash 6, leaving a clear band of 7; cutting
    // after the union would remove the slash too.
    const float slash = Segment(q, {20, 108}, {108, 20}, 6);
    return Union(Subtract(F(q), Segment(q, {20, 108}, {108, 20}, 13)), slash);
}

float Info(Vec2 q) {
    const float ring = Subtract(Circle(q, {64, 64}, 52), Circle(q, {64, 64}, 42));
    float d = Union(ring, Circle(q, {64, 90}, 8));
    return Union(d, RoundRect(q, {64, 54}, {7, 22}, 4));
}

float Lock(Vec2 q) {
    const float body = RoundRect(q, {64, 48}, {38, 30}, 8);
    const float shackle = Arc(q, {64, 80}, 24, 8, 0, kPi);
    // The legs start at the shackle's ends (64 - 24 and 64 + 24) and run down into the body, whose
    // top is at 78.
    const float legs = Union(Segment(q, {40, 62}, {40, 80}, 4), Segment(q, {88, 62}, {88, 80}, 4));
    return Subtract(Union(body, Union(shackle, legs)), Circle(q, {64, 50}, 8));
}

}  // namespace

void PaintIcons(engine::AtlasBuilder& out) {
    const engine::SpriteInfo info{.pixelsPerUnit = 1.28f};
    out.Add(std::string(sprites::kIconUndo), Icon(Undo), info);
    out.Add(std::string(sprites::kIconAddBranch), Icon(AddBranch), info);
    out.Add(std::string(sprites::kIconRestart), Icon(Restart), info);
    out.Add(std::string(sprites::kIconSkip), Icon(Skip), info);
    out.Add(std::string(sprites::kIconRemoveFog), Icon(RemoveFog), info);
    out.Add(std::string(sprites::kIconSettings), Icon(Settings), info);
    out.Add(std::string(sprites::kIconShop), Icon(Shop), info);
    out.Add(std::string(sprites::kIconDeveloper), Icon(Developer), info);
    out.Add(std::string(sprites::kIconMusic), Icon(Note), info);
    out.Add(std::string(sprites::kIconMusicOff), Icon(Off<Note>), info);
    out.Add(std::string(sprites::kIconSound), Icon(Speaker), info);
    out.Add(std::string(sprites::kIconSoundOff), Icon(Off<Speaker>), info);
    out.Add(std::string(sprites::kIconVibrate), Icon(Vibration), info);
    out.Add(std::string(sprites::kIconVibrateOff), Icon(Off<Vibration>), info);
    out.Add(std::string(sprites::kIconInfo), Icon(Info), info);
    out.Add(std::string(sprites::kIconLock), Icon(Lock), info);
}

}  // namespace game::art
