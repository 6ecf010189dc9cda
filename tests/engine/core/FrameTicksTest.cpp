// The engine calls a component's Update and LateUpdate only when its class
// has them (the empty ones of Component are skipped), in the same order as
// ever; and every component says what the scene drawer does with it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Points at the log of the test that is running, so the components' ticks, which take no
// arguments, can record themselves through Say. It is null outside that test, and Say then drops
// the entry; the test sets it back to null because the vector is a local that ends with the test.
std::vector<std::string>* g_log = nullptr;

void Say(const std::string& what) {
    if (g_log) g_log->push_back(what);
}

struct Quiet : ComponentOf<Quiet> {};
struct Updates : ComponentOf<Updates> {
    void Update() override { Say("Updates:Update"); }
};
struct LateOnly : ComponentOf<LateOnly> {
    void LateUpdate() override { Say("LateOnly:LateUpdate"); }
};
struct Both : ComponentOf<Both> {
    void Update() override { Say("Both:Update"); }
    void LateUpdate() override { Say("Both:LateUpdate"); }
};
// The ticks of a base between the class and Component count as its own.
struct TickingBase : Component {
    void Update() override { Say("TickingBase:Update"); }
};
struct FromTickingBase : ComponentOf<FromTickingBase, TickingBase> {};

TEST(FrameTicksTest, AClassTicksWhatItOrABaseDeclares) {
    struct Case {
        const char* name;
        Component::Ticks ticks;
        bool update, lateUpdate;
    };
    // The ticks are read from bare components, with no Engine or GameObject behind them, so the
    // answer comes from the class alone. LateOnly, for one, must give update false and lateUpdate
    // true.
    const Case cases[] = {
        {"Quiet", Quiet{}.ownTicks(), false, false},
        {"Updates", Updates{}.ownTicks(), true, false},
        {"LateOnly", LateOnly{}.ownTicks(), false, true},
        {"Both", Both{}.ownTicks(), true, true},
        {"FromTickingBase", FromTickingBase{}.ownTicks(), true, false},
        {"Image", Image{}.ownTicks(), false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.ticks.update, c.update) << c.name;
        EXPECT_EQ(c.ticks.lateUpdate, c.lateUpdate) << c.name;
    }
}

TEST(FrameTicksTest, TheTicksRunInTheirOrderForTheComponentsThatHaveThem) {
    std::vector<std::string> log;
    g_log = &log;
    Engine engine;
    GameObject* a = engine.CreateObject("A");
    a->AddComponent<Quiet>();
    a->AddComponent<Both>();
    engine.CreateObject("B")->AddComponent<LateOnly>();
    engine.CreateObject("C")->AddComponent<FromTickingBase>();
    GameObject* hidden = engine.CreateObject("Hidden");
    hidden->AddComponent<Updates>();
    hidden->SetActive(false);
    engine.Step(1.0f / 60);
    // One step runs the updates before the late updates, each group in the order the objects were
    // created. B has only a late update, so the first group goes from A straight to C; Quiet
    // leaves no entry.
    EXPECT_EQ(log, (std::vector<std::string>{"Both:Update", "TickingBase:Update", "Both:LateUpdate",
                                             "LateOnly:LateUpdate"}));
    // Emptied so that the next comparison sees the second step alone.
    log.clear();
    hidden->SetActive(true);
    engine.Step(1.0f / 60);
    // Hidden was created last, so once active its Update comes after C's and still before the
    // first LateUpdate.
    EXPECT_EQ(log, (std::vector<std::string>{"Both:Update", "TickingBase:Update", "Updates:Update",
                                             "Both:LateUpdate", "LateOnly:LateUpdate"}));
    g_log = nullptr;
}

TEST(FrameTicksTest, EveryComponentSaysWhatTheDrawerDoesWithIt) {
    using Role = Component::DrawRole;
    EXPECT_EQ(Quiet{}.drawRole(), Role::None);
    EXPECT_EQ(Image{}.drawRole(), Role::Image);
    EXPECT_EQ(Text{}.drawRole(), Role::Text);
    EXPECT_EQ(SkeletonGraphic{}.drawRole(), Role::OtherGraphic);
    EXPECT_EQ(ScrollRect{}.drawRole(), Role::ScrollView);
}

}  // namespace
