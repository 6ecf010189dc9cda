/*
 * Paints the birds' parts as small sprites and builds the one skeleton that moves them. The
 * geometry constants join the two halves: the painters size their bitmaps by them and the skeleton
 * places the parts with them, so a changed size or offset has to suit both. Each kind of bird is a
 * skin that swaps body, head, wing and tail, while bones, slots, animations and the remaining
 * sprites are shared. Sprite names are the other link, since the atlas entries must carry exactly
 * the names that the skeleton's attachments ask for. A flat picture of each bird is also composed
 * from the same parts, in the same order as the slots.
 */
#include "game/art/BirdArt.h"

#include <cmath>

#include "game/art/Painter.h"
#include "game/art/Palette.h"
#include "game/art/SpriteNames.h"

// Designated initialisers leave the other fields at their defaults on purpose.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace game::art {
namespace {

using engine::Animation;
using engine::Attachment;
using engine::Bitmap;
using engine::BoneKey;
using engine::ColorKey;

Color H(unsigned rgb, float a = 1) {
    return Color::Hex(rgb, a);
}

// Types count from 0 but names from 1: type 0 and "body" give "bird/1/body". Painting and skeleton
// both build their names here, which keeps them in step.
std::string SpriteOf(int type, const char* part) {
    return "bird/" + std::to_string(type + 1) + "/" + part;
}

// --- the parts' geometry (UI units, skeleton space) ---
// An upright little bird, 150 units from its toes to its tuft and no wider
// than the 110 units between two perches, so that neighbours never overlap:
// the round body stands on the feet, the head sits on it, the tail hangs
// down behind and the wing lies folded along the back.
constexpr Vec2 kBodyCenter{0, 58}, kBodySize{100, 110};
// Relative to the body bone, which lies at the skeleton's origin. The head's picture is centred on
// its bone and spans y 62 to 150.
constexpr Vec2 kHeadBone{8, 106}, kHeadSize{84, 88};
// Relative to the head bone, so the eye sits at (22, 110) in the skeleton.
constexpr Vec2 kEyeBone{14, 4}, kEyeSize{30, 30};
// The beak has no bone of its own; it is moved off the head bone and ends at x = 8 + 34 + 12 = 54.
constexpr Vec2 kBeakOffset{34, -6}, kBeakSize{24, 20};
// The bone is the shoulder the wing turns about, and the offset hangs the picture from it. In the
// sprite that pivot is (23 + 10, 34 + 22) = (33, 56), inside the round shoulder painted by Wing.
constexpr Vec2 kWingBone{-12, 78}, kWingOffset{-10, -22}, kWingSize{46, 68};
// The pivot falls on sprite pixel (23, 30), close to the point (23, 34) where Tail's feathers
// meet.
constexpr Vec2 kTailBone{-30, 30}, kTailOffset{-8, -10}, kTailSize{30, 40};
// The picture spans y -1 to 13; the toes are painted a little above its lower edge, which brings
// them down to about y = 0.
constexpr Vec2 kFeetOffset{4, 6}, kFeetSize{40, 14};
// Centred at half the bird's height of 150, and 20 units larger than it on every side vertically.
constexpr Vec2 kGlowOffset{0, 75}, kGlowSize{190, 190};
// The belly and its mark, in the body sprite's pixels.
constexpr Vec2 kBellyCenter{68, 40}, kBellySize{29, 33};
// The `s` of PaintMark: a circle mark gets a radius of 32 * 0.42 = 13.4 pixels, and 3.5 more for
// its outline.
constexpr float kMarkSize = 32;

// The mark's shape around `c`, `s` across its main features; `grow` widens
// it evenly (an outline is the same shape grown and painted first). `rib`
// draws the inner lines of the leaf.
void PaintMark(Painter& p, Mark mark, Vec2 c, float s, float grow, Color fill, Color rib) {
    // The shapes give signed distances, negative inside, so subtracting `grow` pushes the edge
    // outwards by that much all round. The box grows along with it: 32 + 3.5 = 35.5 pixels to each
    // side for the outline.
    auto fillShape = [&](auto dist) {
        p.Fill(
            c.x - s - grow, c.y - s - grow, c.x + s + grow, c.y + s + grow,
            [&](Vec2 q) { return dist(q) - grow; }, fill);
    };
    switch (mark) {
        case Mark::Circle:
            fillShape([&](Vec2 q) { return Circle(q, c, s * 0.42f); });
            break;
        case Mark::Triangle: {
            const Vec2 t[3] = {{c.x, c.y + s * 0.62f},
                               {c.x - s * 0.64f, c.y - s * 0.5f},
                               {c.x + s * 0.64f, c.y - s * 0.5f}};
            // Adding to the distance pulls the edges in slightly, by 0.64 pixels at s = 32;
            // subtracting, as the star does, pushes them out and rounds the points.
            fillShape([&](Vec2 q) { return Polygon(q, t, 3) + s * 0.02f; });
            break;
        }
        case Mark::Square:
            fillShape([&](Vec2 q) { return RoundRect(q, c, {s * 0.46f, s * 0.46f}, s * 0.06f); });
            break;
        case Mark::Diamond: {
            const Vec2 d[4] = {{c.x, c.y + s * 0.72f},
                               {c.x + s * 0.44f, c.y},
                               {c.x, c.y - s * 0.72f},
                               {c.x - s * 0.44f, c.y}};
            fillShape([&](Vec2 q) { return Polygon(q, d, 4) + s * 0.02f; });
            break;
        }
        case Mark::Star:
            fillShape([&](Vec2 q) { return Star(q, c, s * 0.72f, s * 0.3f, 5) - s * 0.02f; });
            break;
        case Mark::Heart:
            fillShape([&](Vec2 q) { return Heart(q, {c.x, c.y + s * 0.06f}, s * 1.1f); });
            break;
        case Mark::Drop:
            fillShape([&](Vec2 q) {
                // The triangle's base, 0.3 * s to each side, meets the circle where that is almost
                // as wide, about 0.29 * s, so the smooth union has only a small corner to blend.
                const Vec2 t[3] = {{c.x, c.y + s * 0.72f},
                                   {c.x - s * 0.3f, c.y - s * 0.05f},
                                   {c.x + s * 0.3f, c.y - s * 0.05f}};
                return SmoothUnion(Circle(q, {c.x, c.y - s * 0.26f}, s * 0.36f), Polygon(q, t, 3),
                                   s * 0.08f);
            });
            break;
        case Mark::Moon:
            fillShape([&](Vec2 q) {
                // The bite's centre is 0.36 * s away and its radius 0.44 * s, together more than
                // 0.56 * s, so it opens the rim at the upper right and leaves horns.
                return Subtract(Circle(q, c, s * 0.56f),
                                Circle(q, {c.x + s * 0.3f, c.y + s * 0.2f}, s * 0.44f));
            });
            break;
        case Mark::Leaf:
            // Pointed at both ends along the diagonal, with a short stalk.
            fillShape([&](Vec2 q) {
                // The circles' centres lie across the leaf, so their overlap is a lens along the
                // rising diagonal, with tips about 0.64 * s from `c`. The stalk starts inside the
                // lower tip and runs out beyond it.
                const Vec2 n{s * 0.26f, -s * 0.26f};
                const float blade =
                    Intersect(Circle(q, c + n, s * 0.74f), Circle(q, c - n, s * 0.74f));
                return Union(blade, Segment(q, c - Vec2{s * 0.36f, s * 0.36f},
                                            c - Vec2{s * 0.6f, s * 0.6f}, s * 0.08f));
            });
            // The midrib, in the outline's tone.
            if (grow == 0)
                p.Fill(
                    c.x - s, c.y - s, c.x + s, c.y + s,
                    [&](Vec2 q) {
                        return Segment(q, c - Vec2{s * 0.3f, s * 0.3f},
                                       c + Vec2{s * 0.3f, s * 0.3f}, s * 0.045f);
                    },
                    rib);
            break;
        case Mark::Cross:
            fillShape([&](Vec2 q) {
                return Union(RoundRect(q, c, {s * 0.62f, s * 0.17f}, s * 0.08f),
                             RoundRect(q, c, {s * 0.17f, s * 0.62f}, s * 0.08f));
            });
            break;
    }
}

// The white bird stays off pure white, so the mark is the only white on it.
bool Pale(int type) {
    // These are zero-based types, so their sprites are bird/9 and bird/4. The numbers follow the
    // order of kBirdBody and must be changed with it.
    return type == 8 || type == 3;  // white and yellow
}

// `type` indexes kBirdBody and kBirdMark unchecked, so it has to be below kBirdSkins, as it is in
// the loop of PaintBirds.
Bitmap Body(int type) {
    const Color col = H(kBirdBody[size_t(type)]);
    const bool pale = Pale(type);
    Bitmap b(int(kBodySize.x), int(kBodySize.y));
    Painter p(b);
    const Vec2 c{kBodySize.x / 2, kBodySize.y / 2};
    const float w = kBodySize.x, h = kBodySize.y;
    // A soft darker rim, the body lit from above, the lighter belly, then the
    // mark: white inside an outline in the body's dark tone, readable on every skin.
    p.Fill(
        0, 0, w, h, [&](Vec2 q) { return Ellipse(q, c, 47, 53); }, Shade(col, 0.78f));
    // The lit ellipse is 3 smaller each way and moved one pixel left and up, so the dark rim shows
    // about 4 pixels wide at the right and below, but 2 at the left and above.
    p.Fill(
        0, 0, w, h,
        [&](Vec2 q) {
            return Ellipse(q, {c.x - 1, c.y + 1}, 44, 50);
        },
        [&](Vec2 q) { return Mix(Shade(col, 0.9f), Shade(col, pale ? 1.0f : 1.12f), q.y / h); });
    // Dark bodies get a brighter belly. Pale ones get a slightly darker one, since the white mark
    // would fade on anything lighter.
    p.Fill(
        0, 0, w, h, [&](Vec2 q) { return Ellipse(q, kBellyCenter, kBellySize.x, kBellySize.y); },
        pale ? Shade(col, 0.93f) : Shade(col, 1.45f), 2);
    const Color edge = Shade(col, pale ? 0.5f : 0.62f);
    const Mark mark = kBirdMark[size_t(type)];
    // The grown outline goes first and the white shape over it, leaving a 3.5 pixel edge. Swapped,
    // the outline would cover the mark.
    PaintMark(p, mark, kBellyCenter, kMarkSize, 3.5f, edge, edge);
    PaintMark(p, mark, kBellyCenter, kMarkSize, 0, H(0xFFFFFF), edge);
    return b;
}

Bitmap Head(int type) {
    const Color col = H(kBirdBody[size_t(type)]);
    const bool pale = Pale(type);
    const float w = kHeadSize.x, h = kHeadSize.y;
    Bitmap b{int(w), int(h)};
    Painter p(b);
    // Set 4 below the middle: the face ends at y = 76 of 88 and the tuft above it, up to about 85,
    // still fits the bitmap.
    const Vec2 c{w / 2, h / 2 - 4};
    p.Fill(
        0, 0, w, h, [&](Vec2 q) { return Ellipse(q, c, 39, 36); }, Shade(col, 0.78f));
    p.Fill(
        0, 0, w, h,
        [&](Vec2 q) {
            return Ellipse(q, {c.x, c.y + 1}, 36, 33);
        },
        [&](Vec2 q) { return Mix(Shade(col, 1.0f), Shade(col, pale ? 1.0f : 1.16f), q.y / h); });
    // A little tuft on top.
    p.Fill(
        0, 0, w, h,
        [&](Vec2 q) {
            // It starts inside the head, at (40, 72), so no gap shows between tuft and head.
            return Segment(q, {c.x - 2, c.y + 32}, {c.x - 9, c.y + 41}, 4);
        },
        Shade(col, 0.86f));
    // Rosy cheek.
    p.Fill(
        0, 0, w, h,
        [&](Vec2 q) {
            return Circle(q, {c.x + 22, c.y - 13}, 6);
        },
        H(0xFF7A8A, 0.35f), 4);
    return b;
}

Bitmap Wing(int type) {
    // Type 7 takes a wing lighter than its body, where the others take a darker one; Tail makes
    // the same exception.
    const Color col = Shade(H(kBirdBody[size_t(type)]), type == 7 ? 1.25f : 0.82f);
    const float w = kWingSize.x, h = kWingSize.y;
    Bitmap b{int(w), int(h)};
    Painter p(b);
    // Folded along the back: round at the shoulder, a tip pointing down and back.
    auto wing = [](Vec2 q) {
        const Vec2 taper[3] = {{8.5f, 42}, {39.5f, 38}, {9, 5}};
        // Subtracting 3 rounds the triangle's corners. Its lower tip at y = 5 then reaches 2, and
        // the rim painted 2 wider reaches 0, the very edge of the bitmap, so a longer tip would be
        // clipped.
        return SmoothUnion(Circle(q, {25, 46}, 16), Polygon(q, taper, 3) - 3, 8);
    };
    p.Fill(
        0, 0, w, h, [&](Vec2 q) { return wing(q) - 2; }, Shade(col, 0.76f));
    p.Fill(0, 0, w, h, wing, [&](Vec2 q) { return Mix(col, Shade(col, 1.15f), q.y / h); });
    for (int i = 0; i < 3; ++i) {
        const float x = 18 + float(i) * 7;
        p.Fill(
            0, 0, w, h,
            [&](Vec2 q) {
                return Segment(q, {x, 22}, {x - 4, 34}, 1.3f);
            },
            Shade(col, 0.74f));
    }
    return b;
}

Bitmap Tail(int type) {
    const Color col = Shade(H(kBirdBody[size_t(type)]), type == 7 ? 1.2f : 0.78f);
    const float w = kTailSize.x, h = kTailSize.y;
    Bitmap b{int(w), int(h)};
    Painter p(b);
    // Three feathers hanging down behind the body.
    const Vec2 tips[3] = {{6, 9}, {11, 6}, {17, 5}};
    // Each feather overlaps the one before it and is a little thinner and darker, with shades 1,
    // 0.94 and 0.88, which keeps the three apart.
    for (int i = 0; i < 3; ++i)
        p.Fill(
            0, 0, w, h,
            [&](Vec2 q) {
                // The radii 5.5, 5 and 4.5 leave each tip at least half a pixel inside the bitmap.
                return Segment(q, {23, 34}, tips[i], 5.5f - float(i) * 0.5f);
            },
            Shade(col, 1.0f - float(i) * 0.06f));
    return b;
}

Bitmap Eye() {
    const float w = kEyeSize.x, h = kEyeSize.y;
    Bitmap b{int(w), int(h)};
    Painter p(b);
    const Vec2 c{w / 2, h / 2};
    p.Fill(
        0, 0, w, h, [&](Vec2 q) { return Circle(q, c, 13.5f); }, H(kInk));
    p.Fill(
        0, 0, w, h, [&](Vec2 q) { return Circle(q, c, 11.8f); }, H(0xFFFFFF));
    p.Fill(
        0, 0, w, h,
        [&](Vec2 q) {
            // Shifted towards the beak, so the bird looks ahead. The pupil reaches about 10.2 from
            // the centre and stays within the white of radius 11.8.
            return Circle(q, {c.x + 2.5f, c.y - 1}, 7.5f);
        },
        H(0x2A1E18));
    p.Fill(
        0, 0, w, h,
        [&](Vec2 q) {
            // The glint lies wholly inside the pupil: its centre is about 4.3 from the pupil's,
            // and 4.3 + 2.6 is less than 7.5.
            return Circle(q, {c.x + 5, c.y + 2.5f}, 2.6f);
        },
        H(0xFFFFFF));
    return b;
}

Bitmap Beak() {
    const float w = kBeakSize.x, h = kBeakSize.y;
    Bitmap b{int(w), int(h)};
    Painter p(b);
    // Widened by 2 when filled, the upper half spans the whole width, 0 to 24. It is painted last
    // and overlaps the shorter lower half.
    const Vec2 upper[3] = {{2, 13}, {2, 5}, {22, 9}};
    const Vec2 lower[3] = {{2, 8}, {2, 3}, {15, 6}};
    p.Fill(
        0, 0, w, h, [&](Vec2 q) { return Polygon(q, lower, 3) - 1.6f; }, H(0xE07B00));
    p.Fill(
        0, 0, w, h, [&](Vec2 q) { return Polygon(q, upper, 3) - 2; },
        [&](Vec2 q) { return Mix(H(0xFF9F1C), H(0xFFC457), q.y / h); });
    return b;
}

Bitmap Feet() {
    const float w = kFeetSize.x, h = kFeetSize.y;
    Bitmap b{int(w), int(h)};
    Painter p(b);
    for (float x : {14.0f, 26.0f}) {
        p.Fill(
            0, 0, w, h,
            [&](Vec2 q) {
                return Segment(q, {x, 12}, {x, 5}, 2.2f);
            },
            H(0xE88A1A));
        p.Fill(
            0, 0, w, h,
            [&](Vec2 q) {
                // The toes reach 6 forward and 5 back of the leg, so the feet point the way the
                // beak does.
                return Segment(q, {x - 5, 3.5f}, {x + 6, 3.5f}, 2.2f);
            },
            H(0xE88A1A));
    }
    return b;
}

Bitmap Glow() {
    const float w = kGlowSize.x, h = kGlowSize.y;
    Bitmap b{int(w), int(h)};
    Painter p(b);
    const Vec2 c{w / 2, h / 2};
    // The distance to a circle of radius 74, less 7, is negative from 67 to 81, which makes a
    // ring. With the softness of 12 it fades out by 93, inside the half width of 95.
    p.Fill(
        0, 0, w, h, [&](Vec2 q) { return std::fabs((q - c).Length() - 74) - 7; }, H(0xFFF3A0, 0.8f),
        12);
    p.Fill(
        0, 0, w, h, [&](Vec2 q) { return Circle(q, c, 64); }, H(0xFFFBD8, 0.35f), 20);
    return b;
}

// Premultiplied "over": `src` with its top-left corner at (x, y) of `dst`.
void Over(Bitmap& dst, const Bitmap& src, int x, int y) {
    for (int sy = 0; sy < src.height; ++sy)
        for (int sx = 0; sx < src.width; ++sx) {
            const int dx = x + sx, dy = y + sy;
            // Pixels that fall outside the target are skipped, so a part may hang over the edge.
            if (dx < 0 || dy < 0 || dx >= dst.width || dy >= dst.height) continue;
            const std::uint8_t* s = src.at(sx, sy);
            std::uint8_t* d = dst.at(dx, dy);
            // Colours are already multiplied by their alpha, so the source is added whole and only
            // the target is weakened by what the source covers.
            const int keep = 255 - s[3];
            // Adding 127 rounds to the nearest value. With s = 100, alpha 128 and d = 200 this
            // gives 100 + (200 * 127 + 127) / 255 = 200. No channel of a premultiplied source
            // exceeds its alpha, so the sum stays within 255.
            for (int c = 0; c < 4; ++c) d[c] = std::uint8_t(s[c] + (d[c] * keep + 127) / 255);
        }
}

std::shared_ptr<const engine::SkeletonData> MakeBirdData() {
    auto data = std::make_shared<engine::SkeletonData>();
    const int root = data->AddBone({.name = "root"});
    // This bone stays at the root's origin, between the feet, and the body picture is lifted by
    // kBodyCenter instead. Scaling the bone therefore squashes and stretches from the ground up
    // and carries head, wing and tail along.
    const int body = data->AddBone({.name = "body", .parent = root});
    const int head =
        data->AddBone({.name = "head", .parent = body, .x = kHeadBone.x, .y = kHeadBone.y});
    const int eye =
        data->AddBone({.name = "eye", .parent = head, .x = kEyeBone.x, .y = kEyeBone.y});
    const int wing =
        data->AddBone({.name = "wing", .parent = body, .x = kWingBone.x, .y = kWingBone.y});
    const int tail =
        data->AddBone({.name = "tail", .parent = body, .x = kTailBone.x, .y = kTailBone.y});
    // A child of the root, not of the body: the feet follow hops but keep their shape when the
    // body is squashed.
    const int feet = data->AddBone({.name = "feet", .parent = root});

    // Starts at alpha 0, so the glow stays invisible until a highlight animation keys the slot's
    // colour.
    const int sGlow =
        data->AddSlot({.name = "glow", .bone = root, .color = {1, 1, 1, 0}, .attachment = "glow"});
    // From here the slots are added in the order in which PaintBirds lays the parts over each
    // other; change both together, or the flat picture will differ from the skeleton.
    const int sTail = data->AddSlot({.name = "tail", .bone = tail, .attachment = "tail"});
    const int sFeet = data->AddSlot({.name = "feet", .bone = feet, .attachment = "feet"});
    const int sHead = data->AddSlot({.name = "head", .bone = head, .attachment = "head"});
    const int sBody = data->AddSlot({.name = "body", .bone = body, .attachment = "body"});
    const int sEye = data->AddSlot({.name = "eye", .bone = eye, .attachment = "eye"});
    const int sBeak = data->AddSlot({.name = "beak", .bone = head, .attachment = "beak"});
    const int sWing = data->AddSlot({.name = "wing", .bone = wing, .attachment = "wing"});

    // Only these four parts differ between birds. Positions and sizes are the same for every type,
    // so one set of animations fits them all.
    auto skinParts = [&](engine::Skin& skin, int type) {
        skin.SetAttachment(sBody, Attachment{.name = "body",
                                             .sprite = SpriteOf(type, "body"),
                                             .offset = kBodyCenter,
                                             .size = kBodySize});
        skin.SetAttachment(
            sHead, Attachment{.name = "head", .sprite = SpriteOf(type, "head"), .size = kHeadSize});
        skin.SetAttachment(sWing, Attachment{.name = "wing",
                                             .sprite = SpriteOf(type, "wing"),
                                             .offset = kWingOffset,
                                             .size = kWingSize});
        skin.SetAttachment(sTail, Attachment{.name = "tail",
                                             .sprite = SpriteOf(type, "tail"),
                                             .offset = kTailOffset,
                                             .size = kTailSize});
    };
    engine::Skin& def = data->AddSkin(engine::SkeletonData::kDefaultSkinName);
    // Bird 0's parts go into the default skin too, so a skeleton without a chosen skin still has a
    // whole bird.
    skinParts(def, 0);
    // Eye, beak, feet and glow are set in the default skin alone; the numbered skins hold just the
    // four parts above.
    def.SetAttachment(sEye, Attachment{.name = "eye", .sprite = "bird/eye", .size = kEyeSize});
    def.SetAttachment(
        sBeak,
        Attachment{
            .name = "beak", .sprite = "bird/beak", .offset = kBeakOffset, .size = kBeakSize});
    def.SetAttachment(
        sFeet,
        Attachment{
            .name = "feet", .sprite = "bird/feet", .offset = kFeetOffset, .size = kFeetSize});
    def.SetAttachment(
        sGlow,
        Attachment{
            .name = "glow", .sprite = "bird/glow", .offset = kGlowOffset, .size = kGlowSize});
    for (int t = 0; t < kBirdSkins; ++t) skinParts(data->AddSkin(BirdSkinName(t)), t);

    // Breathing: the body swells from the feet; a blink near the end of the pass.
    auto breathe = [&](Animation& a, float d) {
        // The keys are a time in seconds, then x and y. The first and last are equal so that the
        // loop closes without a jump, with the peak halfway, at 1 s for a pass of 2 s.
        a.Scale(body, {{0, 1, 1}, {d * 0.5f, 0.985f, 1.04f}, {d, 1, 1}});
        a.Rotate(wing, {{0, 0}, {d * 0.5f, -3}, {d, 0}});
        a.Rotate(tail, {{0, 0}, {d * 0.5f, 4}, {d, 0}});
    };
    auto blink = [&](Animation& a, float at) {
        // The lid shuts in 0.06 s and opens in 0.08 s. `at` must be above 0 and at + 0.14 within
        // the animation: idle1 starts at 1.6 and is open again at 1.74 of 2.0.
        a.Scale(eye, {{0, 1, 1}, {at, 1, 1}, {at + 0.06f, 1, 0.1f}, {at + 0.14f, 1, 1}});
    };
    Animation& idle1 = data->AddAnimation("idle1", 2.0f);
    // Each animation is filled before the next is added, so no reference is held across a later
    // AddAnimation; keep to that when adding more.
    breathe(idle1, 2.0f);
    blink(idle1, 1.6f);
    Animation& idle2 = data->AddAnimation("idle2", 2.4f);
    breathe(idle2, 2.4f);
    idle2.Rotate(head, {{0, 0}, {0.6f, 9}, {1.2f, 0}, {1.8f, -5}, {2.4f, 0}});
    blink(idle2, 0.9f);

    // Picked up: a hop with a squash on landing and a soft pulsing glow.
    auto highlight = [&](Animation& a, bool tilt) {
        // Up by 30 at 0.26 s and down again at 0.42 s. The body's deepest squash comes just after,
        // at 0.48 s, and the root then rests until the loop restarts.
        a.Translate(root, {{0, 0, 0}, {0.12f, 0, 26}, {0.26f, 0, 30}, {0.42f, 0, 0}, {0.6f, 0, 0}});
        a.Scale(body, {{0, 1.06f, 0.92f},
                       {0.1f, 0.96f, 1.06f},
                       {0.42f, 1, 1},
                       {0.48f, 1.08f, 0.9f},
                       {0.6f, 1.06f, 0.92f}});
        a.Rotate(wing, {{0, 0}, {0.14f, -40}, {0.3f, -15}, {0.42f, 0}});
        // Overrides the slot's alpha of 0 and pulses between 0.55 and 0.95, returning to its first
        // value as the loop ends.
        a.SlotColor(sGlow,
                    {{0, {1, 1, 1, 0.55f}}, {0.3f, {1, 1, 1, 0.95f}}, {0.6f, {1, 1, 1, 0.55f}}});
        if (tilt) a.Rotate(head, {{0, 0}, {0.26f, 8}, {0.6f, 0}});
    };
    highlight(data->AddAnimation("idle1_highlight", 0.6f), false);
    // The same hop as the first highlight, with the head tilt added to tell the two apart.
    highlight(data->AddAnimation("idle2_highlight", 0.6f), true);

    // Take-off: crouch, then spring up with the wing raised (a turn clockwise
    // lifts it from the back).
    Animation& fly1 = data->AddAnimation("fly1", 0.25f);
    fly1.Scale(body, {{0, 1, 1}, {0.1f, 1.1f, 0.84f}, {0.25f, 0.95f, 1.08f}});
    fly1.Translate(root, {{0, 0, 0}, {0.1f, 0, -4}, {0.25f, 0, 18}});
    // The last keys of this animation, wing -120, root 18 up and body -6, are the first keys of
    // fly2, so the two join without a jump. Change them in pairs.
    fly1.Rotate(wing, {{0, 0}, {0.1f, 10}, {0.25f, -120}});
    fly1.Rotate(body, {{0, 0}, {0.25f, -6}});

    // Flight: a flapping loop, feet tucked, leaning into the way it flies.
    Animation& fly2 = data->AddAnimation("fly2", 0.3f);
    fly2.Rotate(wing, {{0, -120}, {0.15f, -15}, {0.3f, -120}});
    fly2.Scale(wing, {{0, 1, 1}, {0.15f, 1, 0.8f}, {0.3f, 1, 1}});
    fly2.Translate(root, {{0, 0, 18}, {0.15f, 0, 10}, {0.3f, 0, 18}});
    // Two equal keys hold the lean through the whole loop.
    fly2.Rotate(body, {{0, -6}, {0.3f, -6}});
    fly2.Rotate(tail, {{0, 8}, {0.15f, -6}, {0.3f, 8}});
    fly2.Scale(feet, {{0, 0.8f, 0.5f}, {0.3f, 0.8f, 0.5f}});

    // Landing: a squash on touching down, a small rebound, then still.
    Animation& landing = data->AddAnimation("landing", 0.3f);
    landing.Scale(body,
                  {{0, 0.96f, 1.06f}, {0.08f, 1.14f, 0.84f}, {0.18f, 0.97f, 1.04f}, {0.3f, 1, 1}});
    landing.Rotate(wing, {{0, -90}, {0.12f, 10}, {0.3f, 0}});
    // The root touches down at 0.08 s, the moment of the deepest squash. Root, wing and body all
    // end in their rest pose, where the idle animations begin.
    landing.Translate(root, {{0, 0, 6}, {0.08f, 0, 0}, {0.3f, 0, 0}});
    return data;
}

}  // namespace

// Counts from 1 as SpriteOf does: type 0 is "bird1". The skins are registered under these names,
// so a bird is picked by the same function.
std::string BirdSkinName(int type) {
    return "bird" + std::to_string(type + 1);
}

std::shared_ptr<const engine::SkeletonData> BirdSkeletonData() {
    // Built on the first call and shared by every caller after that; the language guarantees a
    // single initialisation even when threads race to it. The data is const, since a change would
    // show on all birds.
    static const std::shared_ptr<const engine::SkeletonData> data = MakeBirdData();
    return data;
}

void PaintBirds(engine::AtlasBuilder& out) {
    // These look the same on every bird, so they are painted once and reused for all the flat
    // pictures.
    const Bitmap eye = Eye(), beak = Beak(), feet = Feet();
    for (int t = 0; t < kBirdSkins; ++t) {
        Bitmap body = Body(t), head = Head(t), wing = Wing(t), tail = Tail(t);
        // The whole bird in its setup pose, for a skeleton of one picture.
        Bitmap whole(150, 150);
        // The skeleton's origin, at the bottom middle of the picture. The parts span x from -53 to
        // 54, which lands between 22 and 129.
        const Vec2 feetAt{75, 0};
        auto place = [&](const Bitmap& part, Vec2 center) {
            // Turns a centre in skeleton space, where y points up, into a top-left corner in
            // bitmap rows, which count down. The body, 100 x 110 around (0, 58), lands at x = 75 -
            // 50 = 25 and y = 150 - 58 - 55 = 37. The feet start at row 137, so the last of their
            // 14 rows falls outside and Over drops it.
            Over(whole, part, int(std::lround(feetAt.x + center.x - float(part.width) / 2)),
                 int(std::lround(150 - (feetAt.y + center.y) - float(part.height) / 2)));
        };
        // In the setup pose no bone is turned or scaled, so adding the bone positions and the
        // offset gives the centre. The glow is left out, as its slot is invisible there.
        place(tail, kTailBone + kTailOffset);
        place(feet, kFeetOffset);
        place(head, kHeadBone);
        place(body, kBodyCenter);
        place(eye, kHeadBone + kEyeBone);
        place(beak, kHeadBone + kBeakOffset);
        place(wing, kWingBone + kWingOffset);
        out.Add(std::string(sprites::kBirdBodies[size_t(t)]), std::move(whole));
        // The parts are moved away only now, after all of them have been copied into `whole`.
        out.Add(SpriteOf(t, "body"), std::move(body));
        out.Add(SpriteOf(t, "head"), std::move(head));
        out.Add(SpriteOf(t, "wing"), std::move(wing));
        out.Add(SpriteOf(t, "tail"), std::move(tail));
    }
    // The names must equal the literals in MakeBirdData's default skin.
    out.Add("bird/eye", eye);
    out.Add("bird/beak", beak);
    out.Add("bird/feet", feet);
    out.Add("bird/glow", Glow());
}

}  // namespace game::art
