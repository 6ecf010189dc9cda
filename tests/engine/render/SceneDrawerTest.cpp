// The renderer-less path: what the scene drawer puts in a frame's draw list
// for images, labels and fills, in drawing order, batched by texture.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ScreenFit.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/art/GameArt.h"

namespace {

using engine::Image;
using engine::Vec2;

engine::Bitmap Filled(int w, int h, std::uint8_t r) {
    engine::Bitmap b(w, h);
    for (size_t i = 0; i < b.pixels.size(); i += 4) {
        b.pixels[i] = r;
        b.pixels[i + 3] = 255;
    }
    return b;
}

class SceneDrawerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::AtlasBuilder builder;
        builder.Add("a", Filled(16, 16, 10));
        builder.Add("b", Filled(40, 20, 20));
        engine::Bitmap soft = Filled(16, 16, 40);
        soft.pixels[3] = 254;  // one pixel lets what is under it through
        builder.Add("soft", soft);
        // Visible only in columns 5 to 14 and rows 2 to 6 (from the top).
        engine::Bitmap spot(20, 10);
        for (int y = 2; y <= 6; ++y)
            for (int x = 5; x <= 14; ++x) spot.pixels[(size_t(y) * 20 + size_t(x)) * 4 + 3] = 255;
        builder.Add("spot", spot);
        builder.Add("card", Filled(30, 30, 30),
                    {.pixelsPerUnit = 1,
                     .borderLeft = 10,
                     .borderBottom = 10,
                     .borderRight = 10,
                     .borderTop = 10});
        atlas = builder.Build(256);
        engine.SetScreenSize(engine::DesignScreen::kWidth, engine::DesignScreen::kHeight);
        engine.LoadScene("Test", [&](engine::Scene& scene) {
            canvas = engine.CreateObject("Canvas", scene);
            canvas->AddComponent<engine::Canvas>();
            canvas->transform()->sizeDelta(engine::DesignScreen::kSize);
            canvas->transform()->localScale({0.01f, 0.01f, 1});
        });
    }
    Image* AddImage(const std::string& name, const std::string& sprite, Vec2 size, Vec2 pos,
                    engine::Transform* parent = nullptr) {
        engine::GameObject* go = engine.CreateObject(name, parent ? parent : canvas->transform());
        go->transform()->sizeDelta(size);
        go->transform()->localPosition({pos.x, pos.y, 0});
        Image* img = go->AddComponent<Image>();
        img->sprite(sprite);
        return img;
    }
    engine::DrawList Draw(const engine::FontAtlas* font = nullptr) {
        engine::SceneDrawer drawer(atlas, font);
        engine::DrawList list;
        drawer.Build(engine, list);
        missing = drawer.missingSprites();
        return list;
    }

    engine::Engine engine;
    engine::SpriteAtlas atlas;
    engine::GameObject* canvas = nullptr;
    std::set<std::string> missing;
};

TEST_F(SceneDrawerTest, ImagesBecomeQuadsInWorldUnitsInSiblingOrderInOneBatch) {
    AddImage("First", "a", {200, 100}, {100, 0});
    Image* second = AddImage("Second", "b", {50, 50}, {0, 0});
    AddImage("Plain", "", {10, 10}, {0, 0});
    AddImage("Hidden", "a", {10, 10}, {0, 0})->gameObject()->SetActive(false);
    engine::DrawList list = Draw();
    ASSERT_EQ(list.quadCount(), 3);
    EXPECT_EQ(list.drawCalls(), 1);
    // First: centred at (1, 0) world units, 2 x 1 units; corners from bottom left, anticlockwise.
    EXPECT_FLOAT_EQ(list.vertices[0].x, 0.0f);
    EXPECT_FLOAT_EQ(list.vertices[0].y, -0.5f);
    EXPECT_FLOAT_EQ(list.vertices[2].x, 2.0f);
    EXPECT_FLOAT_EQ(list.vertices[2].y, 0.5f);
    // Its texture corners are the sprite's in the atlas (v0 is the top row).
    const engine::SpriteFrame& fa = atlas.frame(atlas.Find("a"));
    EXPECT_FLOAT_EQ(list.vertices[0].u, fa.u0);
    EXPECT_FLOAT_EQ(list.vertices[0].v, fa.v1);
    EXPECT_FLOAT_EQ(list.vertices[2].v, fa.v0);
    // The colour is premultiplied: half-transparent white is (128, 128, 128, 128).
    second->color({1, 1, 1, 0.5f});
    list = Draw();
    EXPECT_EQ(list.vertices[4].color, 0x80808080u);
    EXPECT_TRUE(missing.empty());
    // The view is the design view without a camera: 19.2 units tall.
    EXPECT_FLOAT_EQ(list.view.size.y, 19.2f);
}

// What an opaque picture filling the screen hides is not drawn: a loading
// screen or a video over the board costs no more than itself. Anything that
// lets the screen show through hides nothing.
TEST_F(SceneDrawerTest, AnOpaquePictureFillingTheScreenHidesWhatIsDrawnUnderIt) {
    struct Case {
        const char* name;
        const char* sprite;
        Vec2 size;
        float alpha, degrees;
        bool clipped;  // inside a scroll view smaller than the screen
        bool hides;
        float scale = 1;
    };
    const Case cases[] = {
        {"opaque, larger than the screen", "a", {1200, 2000}, 1, 0, false, true},
        {"exactly the screen", "a", {1080, 1920}, 1, 0, false, true},
        {"a plain rectangle", "", {1200, 2000}, 1, 0, false, true},
        {"turned and still over every corner", "a", {3000, 3000}, 1, 30, false, true},
        {"turned off a corner", "a", {1200, 2000}, 1, 10, false, false},
        {"a little narrower", "a", {1070, 2000}, 1, 0, false, false},
        {"faded", "a", {1200, 2000}, 0.99f, 0, false, false},
        {"a sprite with a see-through pixel", "soft", {1200, 2000}, 1, 0, false, false},
        {"clipped by a scroll view", "a", {1200, 2000}, 1, 0, true, false},
        {"shrunk to nothing (a pop-in's first frame)", "a", {1200, 2000}, 1, 0, false, false, 0},
    };
    for (const Case& c : cases) {
        // Each case in a tree of its own, put away after it.
        engine::GameObject* root = engine.CreateObject(c.name, canvas->transform());
        root->transform()->sizeDelta(engine::DesignScreen::kSize);
        AddImage("Board", "b", {500, 500}, {0, 0}, root->transform());
        AddImage("Bird", "b", {50, 50}, {0, 0}, root->transform());
        engine::Transform* parent = root->transform();
        if (c.clipped) {
            Image* view = AddImage("View", "b", {400, 400}, {0, 0}, parent);
            view->gameObject()->AddComponent<engine::ScrollRect>();
            parent = view->transform();
        }
        Image* cover = AddImage("Cover", c.sprite, c.size, {0, 0}, parent);
        cover->color({1, 1, 1, c.alpha});
        cover->transform()->localEulerAngles({0, 0, c.degrees});
        cover->transform()->localScale({c.scale, c.scale, 1});
        AddImage("Bar", "a", {300, 40}, {0, 0}, root->transform());  // drawn over the cover
        const engine::DrawList list = Draw();
        const int under = c.clipped ? 3 : 2;
        ASSERT_EQ(list.quadCount(), c.hides ? 2 : under + 2) << c.name;
        // The renderer then needs no clear, and draws the cover without blending.
        EXPECT_EQ(list.opaqueFirst, c.hides) << c.name;
        // The cover and what is over it are drawn as before, in one batch.
        const engine::SpriteFrame& bar = atlas.frame(atlas.Find("a"));
        EXPECT_FLOAT_EQ(list.vertices[size_t(list.quadCount() - 1) * 4].u, bar.u0) << c.name;
        EXPECT_EQ(list.batches.front().firstQuad, 0) << c.name;
        root->SetActive(false);
    }
}

// A sprite's see-through margins are not drawn: the quad shrinks to its
// visible pixels and a pixel round them, and every point of it still shows
// the texture point it showed before.
TEST_F(SceneDrawerTest, ASpritesEmptyMarginsAreLeftOut) {
    const engine::SpriteFrame& f = atlas.frame(atlas.Find("spot"));
    EXPECT_FLOAT_EQ(f.trimLeft, 4 / 20.0f);
    EXPECT_FLOAT_EQ(f.trimRight, 16 / 20.0f);
    EXPECT_FLOAT_EQ(f.trimTop, 1 - 1 / 10.0f);
    EXPECT_FLOAT_EQ(f.trimBottom, 1 - 8 / 10.0f);
    Image* img = AddImage("Spot", "spot", {200, 100}, {0, 0});
    img->transform()->localEulerAngles({0, 0, 30});
    const engine::DrawList list = Draw();
    ASSERT_EQ(list.quadCount(), 1);
    // The untrimmed mapping: the image's rectangle, -1..1 by -0.5..0.5 world
    // units turned by 30 degrees, onto the sprite's texture corners.
    const float c = std::cos(engine::kPi / 6), s = std::sin(engine::kPi / 6);
    for (const engine::DrawVertex& v : list.vertices) {
        const float lx = c * v.x + s * v.y, ly = -s * v.x + c * v.y;  // turned back
        EXPECT_NEAR(v.u, f.u0 + (f.u1 - f.u0) * (lx + 1) / 2, 1e-6f);
        EXPECT_NEAR(v.v, f.v1 + (f.v0 - f.v1) * (ly + 0.5f), 1e-6f);
    }
    EXPECT_NEAR(list.vertices[0].x, c * -0.6f - s * -0.3f, 1e-5f);  // 20 % in, 20 % up
}

TEST_F(SceneDrawerTest, DrawsTheSameOnceTheAtlasPixelsAreDropped) {
    AddImage("First", "a", {200, 100}, {100, 0});
    Image* card = AddImage("Card", "card", {300, 200}, {0, 0});
    card->type(Image::Type::Sliced);
    const engine::DrawList before = Draw();
    const size_t pages = atlas.pages().size();
    atlas.DropPixels();
    EXPECT_EQ(atlas.pages().size(), pages);
    for (const engine::Bitmap& page : atlas.pages()) EXPECT_TRUE(page.pixels.empty());
    const engine::DrawList after = Draw();
    ASSERT_EQ(after.vertices.size(), before.vertices.size());
    for (size_t i = 0; i < after.vertices.size(); ++i) {
        EXPECT_EQ(after.vertices[i].u, before.vertices[i].u);
        EXPECT_EQ(after.vertices[i].x, before.vertices[i].x);
    }
    EXPECT_EQ(after.drawCalls(), before.drawCalls());
    EXPECT_TRUE(missing.empty());
}

TEST_F(SceneDrawerTest, FillsSlicesAndMissingSprites) {
    Image* bar = AddImage("Bar", "a", {400, 40}, {0, 0});
    bar->type(Image::Type::Filled);
    bar->fillAmount(0.25f);
    engine::DrawList list = Draw();
    ASSERT_EQ(list.quadCount(), 1);
    EXPECT_FLOAT_EQ(list.vertices[1].x - list.vertices[0].x, 1.0f);  // a quarter of 4 units
    const engine::SpriteFrame& fa = atlas.frame(atlas.Find("a"));
    EXPECT_FLOAT_EQ(list.vertices[1].u, fa.u0 + (fa.u1 - fa.u0) * 0.25f);

    bar->fillAmount(0);
    EXPECT_EQ(Draw().quadCount(), 0);

    // Radial: a quarter turn from the top is one triangle of a square (centre, top, right).
    bar->transform()->sizeDelta({100, 100});
    bar->fillMethod(Image::FillMethod::Radial360);
    bar->fillAmount(0.25f);
    list = Draw();
    ASSERT_EQ(list.quadCount(), 2);  // centre-top-corner and centre-corner-right
    EXPECT_NEAR(list.vertices[7].x, 0.5f, 1e-4);
    EXPECT_NEAR(list.vertices[7].y, 0.0f, 1e-4);

    Image* card = AddImage("Card", "card", {300, 200}, {0, 0});
    card->type(Image::Type::Sliced);
    bar->gameObject()->SetActive(false);
    list = Draw();
    ASSERT_EQ(list.quadCount(), 9);
    // The corner keeps its 10 units while the middle stretches.
    EXPECT_NEAR(list.vertices[1].x - list.vertices[0].x, 0.1f, 1e-5);

    card->sprite("nowhere");
    list = Draw();
    EXPECT_EQ(missing, std::set<std::string>{"nowhere"});
    EXPECT_EQ(list.quadCount(), 1);  // drawn as a plain rectangle
}

TEST_F(SceneDrawerTest, ScrollViewsClipTheirContent) {
    Image* view = AddImage("View", "", {200, 200}, {0, 0});
    auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    Image* content = AddImage("Item", "a", {100, 600}, {0, 0}, view->transform());
    scroll->content = content->transform();
    AddImage("After", "a", {10, 10}, {0, 0});
    const engine::DrawList list = Draw();
    ASSERT_EQ(list.drawCalls(), 3);
    EXPECT_FALSE(list.batches[0].clipped);
    EXPECT_TRUE(list.batches[1].clipped);
    EXPECT_FLOAT_EQ(list.batches[1].clip.height, 2.0f);
    EXPECT_FALSE(list.batches[2].clipped);
}

TEST_F(SceneDrawerTest, LabelsLayOutGlyphsInsideTheirRectangle) {
    engine::FontAtlas font;
    std::string error;
    const std::string file = game::art::FindFontFile();
    if (file.empty()) GTEST_SKIP() << "no font file";
    ASSERT_TRUE(font.Load(file, error)) << error;
    engine::AtlasBuilder builder;
    font.Bake(builder);
    atlas = builder.Build(512);

    engine::GameObject* go = engine.CreateObject("Label", canvas->transform());
    go->transform()->sizeDelta({400, 100});
    auto* text = go->AddComponent<engine::Text>();
    text->text("LEVEL 12");
    text->fontSize(64);
    engine::DrawList list = Draw(&font);
    EXPECT_EQ(list.quadCount(), 7);  // the space draws nothing
    float x0 = 1e9f, x1 = -1e9f;
    for (const engine::DrawVertex& v : list.vertices) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        EXPECT_GT(v.field, 0);
    }
    EXPECT_NEAR((x0 + x1) / 2, 0, 0.05f);  // centred
    // Too long for one line of the rectangle: shrunk to fit, never spilling out.
    text->text("A LABEL FAR TOO LONG FOR ITS BOX");
    list = Draw(&font);
    for (const engine::DrawVertex& v : list.vertices) EXPECT_LE(std::fabs(v.x), 2.0f + 0.08f);
    // A tall box wraps at spaces instead.
    go->transform()->sizeDelta({400, 400});
    EXPECT_GE(font.Layout("A LABEL FAR TOO LONG FOR ITS BOX", 400 / 64.0f).size(), 2u);
}

TEST(FontAtlas, DecodesUtf8AndReplacesBrokenSequences) {
    using V = std::vector<std::uint32_t>;
    EXPECT_EQ(engine::FontAtlas::DecodeUtf8("A\xC3\x97"
                                            "B"),
              (V{'A', 0xD7, 'B'}));
    EXPECT_EQ(engine::FontAtlas::DecodeUtf8("\xE1\xBB"), (V{0xFFFD, 0xFFFD}));
    EXPECT_EQ(engine::FontAtlas::DecodeUtf8("\xFFz"), (V{0xFFFD, 'z'}));
    std::string error;
    engine::FontAtlas font;
    EXPECT_FALSE(font.LoadFromMemory({1, 2, 3}, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(font.Load("/nonexistent/font.ttf", error));
}

TEST(SpriteAtlas, PacksIntoMorePagesWhenOneIsFull) {
    engine::AtlasBuilder builder;
    for (int i = 0; i < 5; ++i)
        builder.Add("s" + std::to_string(i), Filled(100, 100, std::uint8_t(i * 40)));
    builder.Add("huge", Filled(500, 100, 1));
    std::string warning;
    const engine::SpriteAtlas atlas = builder.Build(128, &warning);
    EXPECT_GE(atlas.pages().size(), 5u);
    EXPECT_NE(warning.find("huge"), std::string::npos);  // scaled down to fit a page
    for (int i = 0; i < 5; ++i) {
        const engine::SpriteFrame& f = atlas.frame(atlas.Find("s" + std::to_string(i)));
        const engine::Bitmap& page = atlas.pages()[size_t(f.page)];
        const int x = int(f.u0 * 128 + 0.5f) + 50, y = int(f.v0 * 128 + 0.5f) + 50;
        EXPECT_EQ(page.at(x, y)[0], i * 40);
    }
    EXPECT_EQ(atlas.Find("unknown"), engine::SpriteAtlas::kNone);
}

}  // namespace
