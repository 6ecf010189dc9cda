/*
 * Drives the UI with simulated taps and pointer moves and checks which buttons and handlers
 * respond. The fixture holds an engine with one canvas, and the tests put their objects under it.
 * Pointer tests go through the engine's event system, which finds the topmost graphic at a point
 * and passes the event to handlers on it or its parents. The others call the button, the grid or
 * the input field directly and read the result at once, without running a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/ScreenFit.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"

using namespace engine;

namespace {

// Records the callbacks in the order they arrive, so a test can check the whole sequence and not
// just that each one came.
struct PointerProbe : ComponentOf<PointerProbe>,
                      IPointerDownHandler,
                      IPointerUpHandler,
                      IPointerEnterHandler,
                      IPointerExitHandler {
    std::vector<std::string> seen;
    void OnPointerDown(const PointerEventData&) override { seen.push_back("down"); }
    void OnPointerUp(const PointerEventData&) override { seen.push_back("up"); }
    void OnPointerEnter(const PointerEventData&) override { seen.push_back("enter"); }
    void OnPointerExit(const PointerEventData&) override { seen.push_back("exit"); }
};

class EventSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = engine.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->transform()->sizeDelta(engine::DesignScreen::kSize);
    }
    Button* MakeButton(const std::string& name, Vec3 at, Vec2 size, int* clicks) {
        GameObject* go = engine.CreateObject(name, canvas->transform());
        go->transform()->localPosition(at);
        go->transform()->sizeDelta(size);
        // The image is what a pointer can hit; the button on the same object receives the press.
        go->AddComponent<Image>();
        auto* b = go->AddComponent<Button>();
        // The pointer is copied into the listener, so the caller's counter must live as long as
        // the button can be pressed.
        b->onClick().AddListener([clicks] { ++*clicks; });
        return b;
    }
    Engine engine;
    GameObject* canvas = nullptr;
};

TEST_F(EventSystemTest, TapReachesTheTopmostTargetAndABlockSwallowsIt) {
    int under = 0, over = 0;
    // Under covers x from -100 to 100 and Over from -50 to 150. So x = 120 lies in Over alone and
    // x = -80 in Under alone.
    MakeButton("Under", {0, 0, 0}, {200, 200}, &under);
    Button* top = MakeButton("Over", {50, 0, 0}, {200, 200}, &over);
    EventSystem& es = engine.eventSystem();
    es.Tap({120, 0, 0});  // only the later sibling is hit where they overlap
    es.Tap({-80, 0, 0});  // only the first one is under this point
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 1);

    top->interactable(false);
    es.Tap({120, 0, 0});
    EXPECT_EQ(over, 1);  // an unpressable button still catches the tap
    EXPECT_EQ(under, 1);

    GameObject* block = engine.CreateObject("Block", canvas->transform());
    block->transform()->StretchToParent();
    // Alpha 0 makes the block invisible, but it still catches the tap.
    block->AddComponent<Image>()->color({0, 0, 0, 0});
    es.Tap({-80, 0, 0});
    EXPECT_EQ(under, 1);
    // An inactive block no longer catches anything, so the same tap now reaches the button.
    block->SetActive(false);
    es.Tap({-80, 0, 0});
    EXPECT_EQ(under, 2);
}

TEST_F(EventSystemTest, ReleaseAwayFromThePressDoesNotClick) {
    int clicks = 0;
    MakeButton("B", {0, 0, 0}, {100, 100}, &clicks);
    EventSystem& es = engine.eventSystem();
    es.PointerDown({0, 0, 0});
    es.PointerMove({400, 0, 0});
    // The pointer is released 400 units from the centre, far outside the button's half width of
    // 50, so the press is dropped.
    es.PointerUp({400, 0, 0});
    EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, PointerEventsReachHandlersThroughParents) {
    int clicks = 0;
    Button* b = MakeButton("B", {0, 0, 0}, {100, 100}, &clicks);
    auto* probe = b->gameObject()->AddComponent<PointerProbe>();
    // A child image catches the pointer; the handlers sit on its parent.
    GameObject* icon = engine.CreateObject("Icon", b->transform());
    icon->transform()->sizeDelta({40, 40});
    icon->AddComponent<Image>();
    EventSystem& es = engine.eventSystem();
    es.PointerDown({0, 0, 0});
    // x = 300 is off the button, which gives the first exit; coming back gives the second enter.
    // The release then sends up followed by exit, and it still clicks because it happens over the
    // pressed button.
    es.PointerMove({300, 0, 0});
    es.PointerMove({0, 0, 0});
    es.PointerUp({0, 0, 0});
    EXPECT_EQ(probe->seen,
              (std::vector<std::string>{"enter", "down", "exit", "enter", "up", "exit"}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, RunTimeActionsCanBeRemovedButSceneActionsStay) {
    int scene = 0, runtime = 0;
    Button* b = MakeButton("B", {0, 0, 0}, {100, 100}, &runtime);
    b->onClick().AddPersistentListener([&] { ++scene; });
    // Drops the counting listener that MakeButton added, which is why runtime stays 0, but keeps
    // the persistent one.
    b->onClick().RemoveAllListeners();
    b->Press();
    EXPECT_EQ(scene, 1);
    EXPECT_EQ(runtime, 0);
    // The listener is present for the second of the three presses only, so runtime gets 10 once
    // while scene counts all three.
    const int h = b->onClick().AddListener([&] { runtime += 10; });
    b->Press();
    b->onClick().RemoveListener(h);
    b->Press();
    EXPECT_EQ(runtime, 10);
    EXPECT_EQ(scene, 3);
    b->gameObject()->SetActive(false);
    // Press reports false when the button's object is inactive.
    EXPECT_FALSE(b->Press());
}

TEST_F(EventSystemTest, GridLayoutPlacesActiveChildrenInOrder) {
    GameObject* row = engine.CreateObject("Row", canvas->transform());
    row->transform()->sizeDelta({400, 100});
    auto* grid = row->AddComponent<GridLayoutGroup>();
    grid->childAlignment = {0.5f, 0.5f};
    std::vector<GameObject*> cells;
    for (int i = 0; i < 4; ++i) cells.push_back(engine.CreateObject("Slot", row->transform()));
    // Setting the cell size places the children at once. Four cells of 100 fill the 400 wide row,
    // so the first centre is at -200 + 50 = -150.
    grid->cellSize({100, 100});
    EXPECT_EQ(cells[0]->transform()->localPosition(), (Vec3{-150, 0, 0}));
    EXPECT_EQ(cells[3]->transform()->localPosition(), (Vec3{150, 0, 0}));
    cells[1]->SetActive(false);
    // The inactive cell takes up no place. The row of 340 starts at -170, which puts the first
    // centre at -170 + 50 = -120, and the next ones follow 120 apart.
    grid->spacing({20, 0});
    // Three active cells of 100 with 20 between: 340 wide, centred.
    EXPECT_EQ(cells[0]->transform()->localPosition(), (Vec3{-120, 0, 0}));
    EXPECT_EQ(cells[2]->transform()->localPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(cells[3]->transform()->localPosition(), (Vec3{120, 0, 0}));
}

TEST_F(EventSystemTest, NumberFieldKeepsOnlyAWholeNumber) {
    auto* field = engine.CreateObject("Field", canvas->transform())->AddComponent<InputField>();
    field->contentType = InputField::ContentType::IntegerNumber;
    int changes = 0;
    field->onValueChanged().AddListener([&](const std::string&) { ++changes; });
    // The letter goes, and so does the minus sign, which is not at the front; the digits 3, 0 and
    // 1 remain.
    field->text("3a0-1");
    EXPECT_EQ(field->text(), "301");
    // Setting the text it already holds is no change, so the listener has run once in all.
    field->text("301");
    EXPECT_EQ(changes, 1);
}

}  // namespace
