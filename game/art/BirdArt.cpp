#include "game/art/BirdArt.h"

#include <cmath>

#include "game/art/Painter.h"
#include "game/art/Palette.h"
#include "game/scenes/SpriteNames.h"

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

std::string SpriteOf(int type, const char* part) {
    return "bird/" + std::to_string(type + 1) + "/" + part;
}

// --- the parts' geometry (UI units, skeleton space) ---
constexpr float kBirdScale = 0.8f;
constexpr Vec2 kBodyCenter{0, 60}, kBodySize{132, 122};
constexpr Vec2 kHeadBone{14, 96}, kHeadSize{88, 84};
constexpr Vec2 kEyeBone{24, 8}, kEyeSize{36, 36};
constexpr Vec2 kBeakOffset{48, -6}, kBeakSize{32, 26};
constexpr Vec2 kWingBone{-10, 70}, kWingOffset{-22, -10}, kWingSize{78, 56};
constexpr Vec2 kTailBone{-50, 46}, kTailOffset{-18, 2}, kTailSize{48, 40};
constexpr Vec2 kFeetOffset{6, 5}, kFeetSize{58, 18};
constexpr Vec2 kGlowOffset{0, 72}, kGlowSize{210, 210};

void PaintMark(Painter& p, Mark mark, Vec2 c, float s, Color fill) {
    auto fillShape = [&](auto dist) {
        p.Fill(c.x - s * 1.4f, c.y - s * 1.4f, c.x + s * 1.4f, c.y + s * 1.4f, dist, fill);
    };
    switch (mark) {
        case Mark::Circle:
            fillShape([&](Vec2 q) { return Circle(q, c, s * 0.46f); });
            break;
        case Mark::Triangle: {
            const Vec2 t[3] = {{c.x, c.y + s * 0.62f},
                               {c.x - s * 0.6f, c.y - s * 0.42f},
                               {c.x + s * 0.6f, c.y - s * 0.42f}};
            fillShape([&](Vec2 q) { return Polygon(q, t, 3) - s * 0.06f; });
            break;
        }
        case Mark::Square:
            fillShape([&](Vec2 q) { return RoundRect(q, c, {s * 0.44f, s * 0.44f}, s * 0.05f); });
            break;
        case Mark::Diamond: {
            const Vec2 d[4] = {{c.x, c.y + s * 0.62f},
                               {c.x + s * 0.45f, c.y},
                               {c.x, c.y - s * 0.62f},
                               {c.x - s * 0.45f, c.y}};
            fillShape([&](Vec2 q) { return Polygon(q, d, 4) - s * 0.04f; });
            break;
        }
        case Mark::Star:
            fillShape([&](Vec2 q) { return Star(q, c, s * 0.66f, s * 0.28f, 5) - s * 0.04f; });
            break;
        case Mark::Heart:
            fillShape([&](Vec2 q) { return Heart(q, {c.x, c.y + s * 0.02f}, s * 1.05f); });
            break;
        case Mark::Drop:
            fillShape([&](Vec2 q) {
                const Vec2 t[3] = {{c.x, c.y + s * 0.66f},
                                   {c.x - s * 0.36f, c.y - s * 0.1f},
                                   {c.x + s * 0.36f, c.y - s * 0.1f}};
                return SmoothUnion(Circle(q, {c.x, c.y - s * 0.2f}, s * 0.38f), Polygon(q, t, 3),
                                   s * 0.08f);
            });
            break;
        case Mark::Moon:
            fillShape([&](Vec2 q) {
                return Subtract(Circle(q, c, s * 0.52f),
                                Circle(q, {c.x + s * 0.28f, c.y + s * 0.16f}, s * 0.42f));
            });
            break;
        case Mark::Leaf:
            fillShape([&](Vec2 q) {
                const Vec2 a{c.x - s * 0.3f, c.y - s * 0.3f}, b{c.x + s * 0.3f, c.y + s * 0.3f};
                return Intersect(Circle(q, a + Vec2{s * 0.55f, -s * 0.55f} * 0.9f, s * 0.72f),
                                 Circle(q, b + Vec2{-s * 0.55f, s * 0.55f} * 0.9f, s * 0.72f));
            });
            break;
        case Mark::Cross:
            fillShape([&](Vec2 q) {
                return Union(RoundRect(q, c, {s * 0.55f, s * 0.17f}, s * 0.08f),
                             RoundRect(q, c, {s * 0.17f, s * 0.55f}, s * 0.08f));
            });
            break;
    }
}

Bitmap Body(int type) {
    const Color col = H(kBirdBody[size_t(type)]);
    const bool pale = type == 8 || type == 3;  // white and yellow need a darker edge for the mark
    Bitmap b(int(kBodySize.x), int(kBodySize.y));
    Painter p(b);
    const Vec2 c{kBodySize.x / 2, kBodySize.y / 2};
    // A soft darker rim, the body lit from above, the lighter belly, then the
    // mark: white over a rim in the body's dark tone, readable on every skin.
    p.Fill(
        0, 0, kBodySize.x, kBodySize.y, [&](Vec2 q) { return Ellipse(q, c, 64, 58); },
        Shade(col, 0.8f));
    p.Fill(
        0, 0, kBodySize.x, kBodySize.y,
        [&](Vec2 q) {
            return Ellipse(q, {c.x - 1, c.y + 2}, 60, 54);
        },
        [&](Vec2 q) { return Mix(Shade(col, 0.92f), Shade(col, 1.12f), q.y / kBodySize.y); });
    const Vec2 belly{c.x + 22, c.y - 14};
    p.Fill(
        0, 0, kBodySize.x, kBodySize.y, [&](Vec2 q) { return Ellipse(q, belly, 38, 34); },
        Shade(col, pale ? 1.05f : 1.42f), 2);
    const Color edge = pale ? Shade(col, 0.55f) : Shade(col, 0.7f);
    PaintMark(p, kBirdMark[size_t(type)], belly, 34, edge);
    PaintMark(p, kBirdMark[size_t(type)], belly, 28, H(0xFFFFFF));
    return b;
}

Bitmap Head(int type) {
    const Color col = H(kBirdBody[size_t(type)]);
    Bitmap b(int(kHeadSize.x), int(kHeadSize.y));
    Painter p(b);
    const Vec2 c{kHeadSize.x / 2, kHeadSize.y / 2};
    p.Fill(
        0, 0, kHeadSize.x, kHeadSize.y, [&](Vec2 q) { return Ellipse(q, c, 43, 41); },
        Shade(col, 0.8f));
    p.Fill(
        0, 0, kHeadSize.x, kHeadSize.y,
        [&](Vec2 q) {
            return Ellipse(q, {c.x, c.y + 1}, 40, 38);
        },
        [&](Vec2 q) { return Mix(Shade(col, 1.02f), Shade(col, 1.16f), q.y / kHeadSize.y); });
    // A little tuft on top.
    p.Fill(
        0, 0, kHeadSize.x, kHeadSize.y,
        [&](Vec2 q) {
            return Segment(q, {c.x - 4, c.y + 36}, {c.x - 12, c.y + 42}, 4);
        },
        Shade(col, 0.9f));
    // Rosy cheek.
    p.Fill(
        0, 0, kHeadSize.x, kHeadSize.y,
        [&](Vec2 q) {
            return Circle(q, {c.x + 24, c.y - 16}, 7);
        },
        H(0xFF7A8A, 0.35f), 4);
    return b;
}

Bitmap Wing(int type) {
    const Color col = Shade(H(kBirdBody[size_t(type)]), type == 7 ? 1.25f : 0.82f);
    Bitmap b(int(kWingSize.x), int(kWingSize.y));
    Painter p(b);
    auto wing = [](Vec2 q) {
        float d = Ellipse(q, {42, 30}, 34, 22);
        d = SmoothUnion(d, Ellipse(q, {20, 22}, 18, 10), 6);
        return d;
    };
    p.Fill(
        0, 0, kWingSize.x, kWingSize.y, [&](Vec2 q) { return wing(q) - 2; }, Shade(col, 0.78f));
    p.Fill(0, 0, kWingSize.x, kWingSize.y, wing,
           [&](Vec2 q) { return Mix(col, Shade(col, 1.15f), q.y / kWingSize.y); });
    for (int i = 0; i < 3; ++i) {
        const float x = 18 + float(i) * 12;
        p.Fill(
            0, 0, kWingSize.x, kWingSize.y,
            [&](Vec2 q) {
                return Segment(q, {x, 18}, {x + 10, 26}, 1.4f);
            },
            Shade(col, 0.75f));
    }
    return b;
}

Bitmap Tail(int type) {
    const Color col = Shade(H(kBirdBody[size_t(type)]), type == 7 ? 1.2f : 0.78f);
    Bitmap b(int(kTailSize.x), int(kTailSize.y));
    Painter p(b);
    for (int i = 0; i < 3; ++i) {
        const float a = 0.35f - float(i) * 0.35f;
        const Vec2 tip{24 - std::cos(a) * 20, 20 + std::sin(a) * 16};
        p.Fill(
            0, 0, kTailSize.x, kTailSize.y,
            [&](Vec2 q) {
                return Segment(q, {38, 20}, tip, 8);
            },
            Shade(col, 1.0f - float(i) * 0.06f));
    }
    return b;
}

Bitmap Eye() {
    Bitmap b(int(kEyeSize.x), int(kEyeSize.y));
    Painter p(b);
    const Vec2 c{18, 18};
    p.Fill(
        0, 0, 36, 36, [&](Vec2 q) { return Circle(q, c, 16); }, H(kInk));
    p.Fill(
        0, 0, 36, 36, [&](Vec2 q) { return Circle(q, c, 14); }, H(0xFFFFFF));
    p.Fill(
        0, 0, 36, 36,
        [&](Vec2 q) {
            return Circle(q, {c.x + 3, c.y - 1}, 9);
        },
        H(0x2A1E18));
    p.Fill(
        0, 0, 36, 36,
        [&](Vec2 q) {
            return Circle(q, {c.x + 6, c.y + 3}, 3.2f);
        },
        H(0xFFFFFF));
    return b;
}

Bitmap Beak() {
    Bitmap b(int(kBeakSize.x), int(kBeakSize.y));
    Painter p(b);
    const Vec2 upper[3] = {{3, 16}, {3, 6}, {29, 12}};
    const Vec2 lower[3] = {{3, 9}, {3, 3}, {20, 8}};
    p.Fill(
        0, 0, 32, 26, [&](Vec2 q) { return Polygon(q, lower, 3) - 2; }, H(0xE07B00));
    p.Fill(
        0, 0, 32, 26, [&](Vec2 q) { return Polygon(q, upper, 3) - 2.5f; },
        [](Vec2 q) { return Mix(H(0xFF9F1C), H(0xFFC457), q.y / 26); });
    return b;
}

Bitmap Feet() {
    Bitmap b(int(kFeetSize.x), int(kFeetSize.y));
    Painter p(b);
    for (float x : {20.0f, 38.0f}) {
        p.Fill(
            0, 0, 58, 18,
            [&](Vec2 q) {
                return Segment(q, {x, 16}, {x, 6}, 2.6f);
            },
            H(0xE88A1A));
        p.Fill(
            0, 0, 58, 18,
            [&](Vec2 q) {
                return Segment(q, {x - 6, 4}, {x + 8, 4}, 2.6f);
            },
            H(0xE88A1A));
    }
    return b;
}

Bitmap Glow() {
    Bitmap b(int(kGlowSize.x), int(kGlowSize.y));
    Painter p(b);
    const Vec2 c{105, 105};
    p.Fill(
        0, 0, 210, 210, [&](Vec2 q) { return std::fabs((q - c).Length() - 80) - 8; },
        H(0xFFF3A0, 0.8f), 12);
    p.Fill(
        0, 0, 210, 210, [&](Vec2 q) { return Circle(q, c, 70); }, H(0xFFFBD8, 0.35f), 20);
    return b;
}

// Premultiplied "over": `src` with its top-left corner at (x, y) of `dst`.
void Over(Bitmap& dst, const Bitmap& src, int x, int y) {
    for (int sy = 0; sy < src.height; ++sy)
        for (int sx = 0; sx < src.width; ++sx) {
            const int dx = x + sx, dy = y + sy;
            if (dx < 0 || dy < 0 || dx >= dst.width || dy >= dst.height) continue;
            const std::uint8_t* s = src.at(sx, sy);
            std::uint8_t* d = dst.at(dx, dy);
            const int keep = 255 - s[3];
            for (int c = 0; c < 4; ++c) d[c] = std::uint8_t(s[c] + (d[c] * keep + 127) / 255);
        }
}

std::shared_ptr<const engine::SkeletonData> MakeBirdData() {
    auto data = std::make_shared<engine::SkeletonData>();
    // The perches sit about 105 units apart: the bird is drawn at 0.8 of its parts' size.
    const int root = data->AddBone({.name = "root", .scaleX = kBirdScale, .scaleY = kBirdScale});
    const int body = data->AddBone({.name = "body", .parent = root});
    const int head =
        data->AddBone({.name = "head", .parent = body, .x = kHeadBone.x, .y = kHeadBone.y});
    const int eye =
        data->AddBone({.name = "eye", .parent = head, .x = kEyeBone.x, .y = kEyeBone.y});
    const int wing =
        data->AddBone({.name = "wing", .parent = body, .x = kWingBone.x, .y = kWingBone.y});
    const int tail =
        data->AddBone({.name = "tail", .parent = body, .x = kTailBone.x, .y = kTailBone.y});
    const int feet = data->AddBone({.name = "feet", .parent = root});

    const int sGlow =
        data->AddSlot({.name = "glow", .bone = root, .color = {1, 1, 1, 0}, .attachment = "glow"});
    const int sTail = data->AddSlot({.name = "tail", .bone = tail, .attachment = "tail"});
    const int sFeet = data->AddSlot({.name = "feet", .bone = feet, .attachment = "feet"});
    const int sHead = data->AddSlot({.name = "head", .bone = head, .attachment = "head"});
    const int sBody = data->AddSlot({.name = "body", .bone = body, .attachment = "body"});
    const int sEye = data->AddSlot({.name = "eye", .bone = eye, .attachment = "eye"});
    const int sBeak = data->AddSlot({.name = "beak", .bone = head, .attachment = "beak"});
    const int sWing = data->AddSlot({.name = "wing", .bone = wing, .attachment = "wing"});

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
    skinParts(def, 0);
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
        a.Scale(body, {{0, 1, 1}, {d * 0.5f, 0.985f, 1.04f}, {d, 1, 1}});
        a.Rotate(wing, {{0, 0}, {d * 0.5f, -3}, {d, 0}});
        a.Rotate(tail, {{0, 0}, {d * 0.5f, 4}, {d, 0}});
    };
    auto blink = [&](Animation& a, float at) {
        a.Scale(eye, {{0, 1, 1}, {at, 1, 1}, {at + 0.06f, 1, 0.1f}, {at + 0.14f, 1, 1}});
    };
    Animation& idle1 = data->AddAnimation("idle1", 2.0f);
    breathe(idle1, 2.0f);
    blink(idle1, 1.6f);
    Animation& idle2 = data->AddAnimation("idle2", 2.4f);
    breathe(idle2, 2.4f);
    idle2.Rotate(head, {{0, 0}, {0.6f, 9}, {1.2f, 0}, {1.8f, -5}, {2.4f, 0}});
    blink(idle2, 0.9f);

    // Picked up: a hop with a squash on landing and a soft pulsing glow.
    auto highlight = [&](Animation& a, bool tilt) {
        a.Translate(root, {{0, 0, 0}, {0.12f, 0, 26}, {0.26f, 0, 30}, {0.42f, 0, 0}, {0.6f, 0, 0}});
        a.Scale(body, {{0, 1.06f, 0.92f},
                       {0.1f, 0.96f, 1.06f},
                       {0.42f, 1, 1},
                       {0.48f, 1.08f, 0.9f},
                       {0.6f, 1.06f, 0.92f}});
        a.Rotate(wing, {{0, 0}, {0.14f, 30}, {0.3f, 10}, {0.42f, 0}});
        a.SlotColor(sGlow,
                    {{0, {1, 1, 1, 0.55f}}, {0.3f, {1, 1, 1, 0.95f}}, {0.6f, {1, 1, 1, 0.55f}}});
        if (tilt) a.Rotate(head, {{0, 0}, {0.26f, 8}, {0.6f, 0}});
    };
    highlight(data->AddAnimation("idle1_highlight", 0.6f), false);
    highlight(data->AddAnimation("idle2_highlight", 0.6f), true);

    // Take-off: crouch, then spring up with the wings raised.
    Animation& fly1 = data->AddAnimation("fly1", 0.25f);
    fly1.Scale(body, {{0, 1, 1}, {0.1f, 1.1f, 0.84f}, {0.25f, 0.95f, 1.08f}});
    fly1.Translate(root, {{0, 0, 0}, {0.1f, 0, -4}, {0.25f, 0, 18}});
    fly1.Rotate(wing, {{0, 0}, {0.1f, -10}, {0.25f, 55}});
    fly1.Rotate(body, {{0, 0}, {0.25f, 8}});

    // Flight: a flapping loop, feet tucked, leaning into the way it flies.
    Animation& fly2 = data->AddAnimation("fly2", 0.3f);
    fly2.Rotate(wing, {{0, 55}, {0.15f, -35}, {0.3f, 55}});
    fly2.Scale(wing, {{0, 1, 1}, {0.15f, 1, 0.8f}, {0.3f, 1, 1}});
    fly2.Translate(root, {{0, 0, 18}, {0.15f, 0, 10}, {0.3f, 0, 18}});
    fly2.Rotate(body, {{0, 8}, {0.3f, 8}});
    fly2.Rotate(tail, {{0, 8}, {0.15f, -6}, {0.3f, 8}});
    fly2.Scale(feet, {{0, 0.8f, 0.5f}, {0.3f, 0.8f, 0.5f}});

    // Landing: a squash on touching down, a small rebound, then still.
    Animation& landing = data->AddAnimation("landing", 0.3f);
    landing.Scale(body,
                  {{0, 0.96f, 1.06f}, {0.08f, 1.14f, 0.84f}, {0.18f, 0.97f, 1.04f}, {0.3f, 1, 1}});
    landing.Rotate(wing, {{0, 40}, {0.12f, -8}, {0.3f, 0}});
    landing.Translate(root, {{0, 0, 6}, {0.08f, 0, 0}, {0.3f, 0, 0}});
    return data;
}

}  // namespace

std::string BirdSkinName(int type) {
    return "bird" + std::to_string(type + 1);
}

std::shared_ptr<const engine::SkeletonData> BirdSkeletonData() {
    static const std::shared_ptr<const engine::SkeletonData> data = MakeBirdData();
    return data;
}

void PaintBirds(engine::AtlasBuilder& out) {
    const Bitmap eye = Eye(), beak = Beak(), feet = Feet();
    for (int t = 0; t < kBirdSkins; ++t) {
        Bitmap body = Body(t), head = Head(t), wing = Wing(t), tail = Tail(t);
        // The whole bird in its setup pose, for a skeleton of one picture.
        Bitmap whole(150, 150);
        const Vec2 feetAt{75, 0};
        auto place = [&](const Bitmap& part, Vec2 center) {
            Over(whole, part, int(std::lround(feetAt.x + center.x - float(part.width) / 2)),
                 int(std::lround(150 - (feetAt.y + center.y) - float(part.height) / 2)));
        };
        place(tail, kTailBone + kTailOffset);
        place(feet, kFeetOffset);
        place(head, kHeadBone);
        place(body, kBodyCenter);
        place(eye, kHeadBone + kEyeBone);
        place(beak, kHeadBone + kBeakOffset);
        place(wing, kWingBone + kWingOffset);
        out.Add(std::string(sprites::kBirdBodies[size_t(t)]), std::move(whole));
        out.Add(SpriteOf(t, "body"), std::move(body));
        out.Add(SpriteOf(t, "head"), std::move(head));
        out.Add(SpriteOf(t, "wing"), std::move(wing));
        out.Add(SpriteOf(t, "tail"), std::move(tail));
    }
    out.Add("bird/eye", eye);
    out.Add("bird/beak", beak);
    out.Add("bird/feet", feet);
    out.Add("bird/glow", Glow());
}

}  // namespace game::art
