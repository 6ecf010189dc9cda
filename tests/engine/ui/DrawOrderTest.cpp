// Drawing and hit-testing agree: for each arrangement of canvases (scenes,
// the kept scene, sorting orders) and siblings, the object drawn last at a
// point is the one the event system's raycast returns there.
#include "engine/ui/DrawOrder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {

enum class Home { First, Second, Kept };  // a scene, a scene loaded beside it, the kept scene

// Where a canvas lives and its sorting order together decide its rank: the order comes first, and
// the home settles ties.
struct CanvasSpec {
    Home home;
    int sortingOrder;
};

// A plain rectangle in UI units (100 to a world unit), centred at `at`.
struct Box {
    std::string name;
    // Used just for boxes without a parent; a box with one ends up in its parent's canvas.
    int canvas;          // index into the layout's canvases
    // The parent must stand earlier in the list, because Build looks it up by name among the boxes
    // already made.
    std::string parent;  // empty: the canvas
    // The position is relative to the parent, so a child moves with it.
    Vec2 at, size;
    enum { Shown, Inactive, Leaving } state = Shown;
};

// Given in world units, so UI coordinates are divided by 100: the right edge of a 200 wide box
// centred at 0 is at x = 1.
struct Probe {
    Vec2 world;
    std::string top;  // empty: nothing there
};

struct Layout {
    std::string name;
    std::vector<CanvasSpec> canvases;
    std::vector<Box> boxes;
    std::vector<Probe> probes;
};

const Layout kLayouts[] = {
    {"SiblingsDrawLaterOnTopAndChildrenOverTheirParent",
     {{Home::First, 0}},
     {{"A", 0, "", {0, 0}, {200, 200}},
      {"B", 0, "", {100, 0}, {200, 200}},
      {"AChild", 0, "A", {-50, 0}, {100, 100}}},
     {{{-0.75f, 0}, "AChild"},
      {{-0.75f, 0.8f}, "A"},
      {{0.5f, 0}, "B"},
      {{1.5f, 0}, "B"},
      {{2.5f, 0}, ""}}},
    {"SortingOrderOutranksTheSceneOrder",
     {{Home::First, 5}, {Home::Second, 0}, {Home::Kept, -3}},
     {{"High", 0, "", {0, 0}, {200, 200}},
      {"Low", 1, "", {50, 50}, {300, 300}},
      {"Lowest", 2, "", {0, 0}, {500, 500}}},
     {{{0, 0}, "High"}, {{1.5f, 1.5f}, "Low"}, {{-2, -2}, "Lowest"}}},
    {"EqualOrdersKeepTheScenesThenTheKeptScene",
     {{Home::Kept, 0}, {Home::First, 0}, {Home::Second, 0}},
     {{"Kept", 0, "", {0, 0}, {100, 100}},
      {"First", 1, "", {0, 0}, {300, 300}},
      {"Second", 2, "", {50, 0}, {200, 200}}},
     {{{0, 0}, "Kept"}, {{0.9f, 0}, "Second"}, {{-1.2f, 0}, "First"}}},
    {"InactiveAndLeavingObjectsNeitherDrawNorCatch",
     {{Home::First, 0}, {Home::First, 1}},
     {{"Base", 0, "", {0, 0}, {400, 400}},
      {"Off", 0, "", {0, 0}, {200, 200}, Box::Inactive},
      {"UnderOff", 0, "Off", {0, 0}, {100, 100}},
      {"Gone", 1, "", {100, 100}, {200, 200}, Box::Leaving},
      {"Over", 1, "", {-100, -100}, {100, 100}}},
     {{{0, 0}, "Base"}, {{1.5f, 1.5f}, "Base"}, {{-1, -1}, "Over"}}},
};

class DrawOrderTest : public ::testing::TestWithParam<Layout> {
protected:
    void Build(const Layout& layout) {
        std::vector<GameObject*> canvases(layout.canvases.size());
        // Stored under the layout's index, so boxes find their canvas whatever order the scenes
        // are filled in.
        auto makeCanvas = [&](size_t i, Scene& scene) {
            GameObject* c = engine.CreateObject("Canvas" + std::to_string(i), scene);
            c->AddComponent<Canvas>()->sortingOrder = layout.canvases[i].sortingOrder;
            // At this scale 100 UI units make one world unit, the unit of the probes.
            c->transform()->localScale({0.01f, 0.01f, 1});
            canvases[i] = c;
        };
        auto makeAll = [&](Home home, Scene& scene) {
            for (size_t i = 0; i < layout.canvases.size(); ++i)
                if (layout.canvases[i].home == home) makeCanvas(i, scene);
        };
        // The kept scene is filled first, yet on equal orders its canvas must come out on top.
        // Creation order alone would give the wrong answer.
        makeAll(Home::Kept, engine.persistentScene());
        engine.LoadScene("First", [&](Scene& s) { makeAll(Home::First, s); });
        // The trailing true loads this scene beside the first instead of replacing it.
        engine.LoadScene(
            "Second", [&](Scene& s) { makeAll(Home::Second, s); }, true);

        std::map<std::string, GameObject*> byName;
        for (size_t i = 0; i < layout.boxes.size(); ++i) {
            const Box& b = layout.boxes[i];
            Transform* parent = b.parent.empty() ? canvases[size_t(b.canvas)]->transform()
                                                 : byName.at(b.parent)->transform();
            GameObject* o = engine.CreateObject(b.name, parent);
            o->transform()->localPosition({b.at.x, b.at.y, 0});
            o->transform()->sizeDelta(b.size);
            Image* image = o->AddComponent<Image>();
            // Each box its own colour, so the drawn quads tell which box they are.
            image->color({float(i + 1) / 255.0f, 0, 0, 1});
            // Red is i + 1 out of 255, which keeps the keys distinct for up to 255 boxes. The key
            // is packed the way the test expects to find it in the vertices.
            boxOfColour[DrawList::Pack(image->color())] = b.name;
            boxOfGraphic[image] = b.name;
            byName[b.name] = o;
        }
        engine.Step(1.0f / 60);
        // States change after the frame and no further frame runs before the checks. A leaving box
        // is therefore tested while its destruction is still pending.
        for (const Box& b : layout.boxes) {
            if (b.state == Box::Inactive) byName[b.name]->SetActive(false);
            if (b.state == Box::Leaving) engine.Destroy(byName[b.name]);
        }
    }
    // The box whose quad is drawn last over the point.
    std::string DrawnOnTop(const DrawList& list, Vec2 p) const {
        std::string top;
        // Quads are stored in drawing order, so each match replaces the one before and the last
        // one stays.
        for (int q = 0; q < list.quadCount(); ++q) {
            // Four vertices make a quad; 0 and 2 are opposite corners, the low and the high one.
            // The strict comparisons leave points on an edge outside.
            const DrawVertex* v = &list.vertices[size_t(q) * 4];
            if (p.x > v[0].x && p.x < v[2].x && p.y > v[0].y && p.y < v[2].y)
                top = boxOfColour.at(v[0].color);
        }
        return top;
    }
    // No hit becomes the empty name, the same answer DrawnOnTop gives where no quad lies, so the
    // two can be compared directly.
    std::string HitOnTop(Vec2 p) {
        Graphic* g = engine.eventSystem().Raycast({p.x, p.y, 0});
        return g ? boxOfGraphic.at(g) : "";
    }

    Engine engine;
    std::map<std::uint32_t, std::string> boxOfColour;
    std::map<const Graphic*, std::string> boxOfGraphic;
};

TEST_P(DrawOrderTest, WhatIsDrawnOnTopIsWhatATapHits) {
    const Layout& layout = GetParam();
    Build(layout);
    AtlasBuilder builder;
    const SpriteAtlas atlas = builder.Build(64);
    SceneDrawer drawer(atlas, nullptr);
    DrawList list;
    // The list is built once and serves all points, since nothing changes between the checks.
    drawer.Build(engine, list);

    for (const Probe& probe : layout.probes) {
        SCOPED_TRACE(testing::Message() << "at " << probe.world.x << "," << probe.world.y);
        EXPECT_EQ(DrawnOnTop(list, probe.world), probe.top);
        EXPECT_EQ(HitOnTop(probe.world), probe.top);
    }
    // And everywhere else on the board, off the rectangles' edges.
    for (float x = -3.01f; x < 3; x += 0.125f)
        for (float y = -3.01f; y < 3; y += 0.125f) {
            // The grid steps by 0.125 from -3.01, which keeps its points 0.01 away from multiples
            // of 0.125, while the boxes' edges lie on such multiples.
            SCOPED_TRACE(testing::Message() << "at " << x << "," << y);
            EXPECT_EQ(DrawnOnTop(list, {x, y}), HitOnTop({x, y}));
        }
}

// The layout's name becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Layouts, DrawOrderTest, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace engine
