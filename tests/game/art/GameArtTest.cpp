// The procedural artwork: every sprite the scene names exists, the birds'
// skeleton is sound and wears ten distinguishable skins.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "engine/render/Bitmap.h"
#include "engine/skeleton/Skeleton.h"
#include "game/art/BirdArt.h"
#include "game/art/GameArt.h"
#include "game/art/Palette.h"
#include "game/art/SpriteNames.h"

namespace {

using game::art::GameArt;

const GameArt& Art() {
    static const std::unique_ptr<GameArt> art = game::art::BuildGameArt();
    return *art;
}

// The sprite's pixels, cut out of its atlas page.
engine::Bitmap Cut(const engine::SpriteAtlas& atlas, std::string_view name) {
    const int id = atlas.Find(name);
    EXPECT_NE(id, engine::SpriteAtlas::kNone) << name;
    if (id == engine::SpriteAtlas::kNone) return {};
    const engine::SpriteFrame& f = atlas.frame(id);
    const engine::Bitmap& page = atlas.pages()[size_t(f.page)];
    engine::Bitmap out(f.width, f.height);
    const int x0 = int(std::lround(f.u0 * float(page.width)));
    const int y0 = int(std::lround(f.v0 * float(page.height)));
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x)
            for (int c = 0; c < 4; ++c) out.at(x, y)[c] = page.at(x0 + x, y0 + y)[c];
    return out;
}

TEST(GameArt, PaintsEverySpriteTheSceneNamesAndTheBirdsParts) {
    const GameArt& art = Art();
    EXPECT_TRUE(art.problems.empty()) << art.problems;
    EXPECT_TRUE(art.font.loaded());
    for (std::string_view name : game::sprites::kAll) {
        const engine::Bitmap b = Cut(art.atlas, name);
        // Not blank: some pixel is visible.
        bool visible = false;
        for (size_t i = 3; i < b.pixels.size() && !visible; i += 4) visible = b.pixels[i] > 32;
        EXPECT_TRUE(visible) << name << " is blank";
    }
    const auto data = game::art::BirdSkeletonData();
    for (const engine::Skin& skin : data->skins())
        for (const auto& entry : skin.attachments())
            EXPECT_TRUE(art.atlas.Contains(entry.attachment.sprite))
                << skin.name() << " needs " << entry.attachment.sprite;
    // The sliced sprites have ends to keep: borders inside the sprite on every side.
    for (std::string_view name : game::sprites::kSliced) {
        const int id = art.atlas.Find(name);
        if (id == engine::SpriteAtlas::kNone) continue;  // reported above
        const engine::SpriteFrame& f = art.atlas.frame(id);
        const engine::SpriteInfo& in = f.info;
        EXPECT_GT(in.borderLeft, 0) << name;
        EXPECT_GT(in.borderRight, 0) << name;
        EXPECT_GT(in.borderTop, 0) << name;
        EXPECT_GT(in.borderBottom, 0) << name;
        EXPECT_LE(in.borderLeft + in.borderRight, float(f.width)) << name;
        EXPECT_LE(in.borderTop + in.borderBottom, float(f.height)) << name;
    }
    // A frame of the game stays a handful of textures.
    EXPECT_LE(art.atlas.pages().size(), 2u);

    const std::filesystem::path dir = std::filesystem::path(PERCH_TEST_TMP) / "art";
    std::filesystem::create_directories(dir);
    std::string error;
    for (size_t i = 0; i < art.atlas.pages().size(); ++i)
        EXPECT_TRUE(engine::WritePng(
            art.atlas.pages()[i], (dir / ("atlas_" + std::to_string(i) + ".png")).string(), error))
            << error;
    std::printf("atlas: %zu pages, painted in %.1f ms (font %.1f ms), packed in %.1f ms\n",
                art.atlas.pages().size(), art.paintMs, art.fontMs, art.packMs);
}

// The page paints a step a frame; what it ends with is what the workers make at once.
TEST(GameArt, StepByStepPaintsTheSameAtlasAsTheWorkers) {
    game::art::GameArtBuilder builder;
    int steps = 0;
    while (builder.Step()) {
        ++steps;
        EXPECT_EQ(builder.stepsDone(), steps);
    }
    EXPECT_EQ(builder.stepsDone(), builder.stepCount());
    EXPECT_FALSE(builder.Step());  // nothing left to run
    const std::unique_ptr<GameArt> stepped = builder.Take();
    const GameArt& all = Art();
    EXPECT_EQ(stepped->problems, all.problems);
    ASSERT_EQ(stepped->atlas.frameCount(), all.atlas.frameCount());
    ASSERT_EQ(stepped->atlas.pages().size(), all.atlas.pages().size());
    for (size_t p = 0; p < all.atlas.pages().size(); ++p)
        EXPECT_TRUE(stepped->atlas.pages()[p].pixels == all.atlas.pages()[p].pixels)
            << "page " << p;
    for (std::string_view name : game::sprites::kAll)
        EXPECT_EQ(stepped->atlas.Find(name), all.atlas.Find(name)) << name;
    EXPECT_EQ(stepped->font.glyph('A').frame, all.font.glyph('A').frame);
}

TEST(GameArt, BirdSkeletonHasTheSevenAnimationsAndTenSkins) {
    const auto data = game::art::BirdSkeletonData();
    EXPECT_EQ(data->Validate(), "");
    const std::pair<const char*, float> anims[] = {
        {"idle1", 2.0f}, {"idle2", 2.4f}, {"idle1_highlight", 0.6f}, {"idle2_highlight", 0.6f},
        {"fly1", 0.25f}, {"fly2", 0.3f},  {"landing", 0.3f}};
    for (auto [name, duration] : anims) {
        const engine::Animation* a = data->FindAnimation(name);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_FLOAT_EQ(a->duration, duration) << name;
    }
    for (const char* bone : {"root", "body", "head", "eye", "wing", "tail", "feet"})
        EXPECT_GE(data->FindBone(bone), 0) << bone;
    for (int t = 0; t < game::art::kBirdSkins; ++t)
        EXPECT_NE(data->FindSkin(game::art::BirdSkinName(t)), nullptr) << t;
    EXPECT_EQ(data->FindSkin("bird11"), nullptr);

    // Posed in its setup pose, the bird stands on its feet about 150 units tall.
    engine::Skeleton sk(data);
    sk.SetSkin("bird3");
    sk.SetToSetupPose();
    sk.UpdateWorldTransform();
    float lo = 1e9f, hi = -1e9f;
    sk.ForEachDrawn([&](const engine::Slot& s, const engine::Attachment& a,
                        const engine::BoneWorld& w, engine::Color c) {
        if (s.data->name == "glow" || c.a <= 0) return;
        for (engine::Vec2 p : engine::AttachmentCorners(w, a)) {
            lo = std::min(lo, p.y);
            hi = std::max(hi, p.y);
        }
    });
    EXPECT_NEAR(lo, 0, 8);
    EXPECT_NEAR(hi - lo, 150, 20);
}

// Perches stand 110 units apart: a whole bird, tail to beak, fits between its
// neighbours on a branch, and stands about 150 units tall on its feet.
TEST(GameArt, BirdsStandTallAndClearOfTheirNeighbours) {
    const GameArt& art = Art();
    for (std::string_view name : game::sprites::kBirdBodies) {
        const engine::Bitmap b = Cut(art.atlas, name);
        ASSERT_FALSE(b.empty()) << name;
        int x0 = b.width, x1 = -1, y0 = b.height, y1 = -1;
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x)
                if (b.at(x, y)[3] > 32) {
                    x0 = std::min(x0, x), x1 = std::max(x1, x);
                    y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
        EXPECT_LE(x1 - x0 + 1, 108) << name;
        EXPECT_GE(y1 - y0 + 1, 135) << name;
        EXPECT_GE(y1, b.height - 4) << name << " does not stand on the bottom edge";
    }
}

// The fog puff hides the bird under it: no thin seam inside it lets the bird's colour through
// (a texel short of opaque with opaque ones a few texels above and below it).
TEST(GameArt, TheFogPuffHasNoSeeThroughSeam) {
    const engine::Bitmap fog = Cut(Art().atlas, game::sprites::kFog);
    ASSERT_FALSE(fog.empty());
    auto opaque = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < fog.width && y < fog.height && fog.at(x, y)[3] == 255;
    };
    constexpr int kSeam = 6;  // texels
    int seam = 0;
    for (int y = 0; y < fog.height; ++y)
        for (int x = 0; x < fog.width; ++x) {
            if (opaque(x, y)) continue;
            bool up = false, down = false;
            for (int d = 1; d <= kSeam; ++d) up |= opaque(x, y - d), down |= opaque(x, y + d);
            seam += up && down;
        }
    EXPECT_EQ(seam, 0) << "texels of a seam in the fog that are not opaque";
}

// The meadow's sun shows in its sky, not under the top bar (design y 1760 to 1900). A
// background page is 360 x 640 pixels, 4 design units a pixel, the design screen's bottom
// 80 pixels up from the page's.
TEST(GameArt, TheMeadowsSunStandsBelowTheTopBar) {
    const engine::Bitmap bg = Cut(Art().atlas, game::sprites::kBackgrounds[0]);
    ASSERT_EQ(bg.height, 640);
    constexpr float kTopBarBottom = 1760, kUnitsPerPixel = 4, kBottomRow = 80;
    int sun = 0;
    float highest = -1e9f;
    for (int y = 0; y < bg.height / 2; ++y)  // the sky's half: the flowers are yellow too
        for (int x = 0; x < bg.width; ++x) {
            const std::uint8_t* p = bg.at(x, y);
            if (std::abs(p[0] - 0xFF) > 6 || std::abs(p[1] - 0xE9) > 10 ||
                std::abs(p[2] - 0x8A) > 14)
                continue;
            ++sun;
            highest = std::max(highest, (float(bg.height - y) - kBottomRow) * kUnitsPerPixel);
        }
    EXPECT_GT(sun, 100) << "the sun is painted";
    EXPECT_LT(highest, kTopBarBottom) << "the sun's top, in design units";
}

// Each skin's body shows its type's colour, and the ten belly marks differ
// in shape, so a player who sees no colour still tells the types apart.
TEST(GameArt, SkinsDifferInColourAndInTheirMark) {
    const GameArt& art = Art();
    std::vector<std::vector<bool>> marks;
    for (int t = 0; t < game::art::kBirdSkins; ++t) {
        const engine::Bitmap body = Cut(art.atlas, "bird/" + std::to_string(t + 1) + "/body");
        ASSERT_FALSE(body.empty());
        // Upper back of the body: the skin's own colour.
        const std::uint8_t* p = body.at(body.width / 2 - 20, body.height / 4);
        const engine::Color want = engine::Color::Hex(game::art::kBirdBody[size_t(t)]);
        EXPECT_NEAR(p[0] / 255.0f, want.r, 0.16f) << "bird" << t + 1;
        EXPECT_NEAR(p[1] / 255.0f, want.g, 0.16f) << "bird" << t + 1;
        EXPECT_NEAR(p[2] / 255.0f, want.b, 0.16f) << "bird" << t + 1;
        std::vector<bool> mask;
        for (int y = 0; y < body.height; ++y)
            for (int x = 0; x < body.width; ++x) {
                const std::uint8_t* q = body.at(x, y);
                mask.push_back(q[0] > 245 && q[1] > 245 && q[2] > 245);
            }
        marks.push_back(std::move(mask));
    }
    for (size_t a = 0; a < marks.size(); ++a)
        for (size_t b = a + 1; b < marks.size(); ++b) {
            int differ = 0, any = 0;
            for (size_t i = 0; i < marks[a].size(); ++i) {
                differ += marks[a][i] != marks[b][i];
                any += marks[a][i] || marks[b][i];
            }
            ASSERT_GT(any, 0);
            EXPECT_GT(float(differ) / float(any), 0.2f)
                << "marks of bird" << a + 1 << " and bird" << b + 1;
        }
}

}  // namespace
