/*
 * Drives an engine frame by frame and checks when component hooks run, how long references last,
 * and how cloning, scene loads, time scale and reparenting behave. A Probe component writes
 * "label:hook" into the fixture's log through a global pointer, so a test can compare the exact
 * order of calls across several objects. Changes to objects happen between calls to StepFrames,
 * which runs the Start and Update hooks and completes pending destruction. Tests clear the log
 * after their setup where only later hooks matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/CloneMap.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {

// Probes are created by the engine, which has no log to pass them, so they find it here. It is
// null outside a running test, and TearDown clears it before the fixture's members are destroyed,
// so a hook that runs while the engine shuts down writes nothing.
std::vector<std::string>* g_log = nullptr;

struct Probe : ComponentOf<Probe> {
    std::string label;
    Ref<Transform> inner;  // points into its own object's children
    int updates = 0;
    void say(const char* what) {
        if (g_log) g_log->push_back(label + ":" + what);
    }
    void Awake() override { say("Awake"); }
    void OnEnable() override { say("OnEnable"); }
    void Start() override { say("Start"); }
    void Update() override {
        ++updates;
        say("Update");
    }
    void OnDisable() override { say("OnDisable"); }
    void OnDestroy() override { say("OnDestroy"); }
    // A copied inner still refers to the template's child. The map exchanges it for the matching
    // child of the copy; without this step the clone would follow the template's object.
    void OnCloned(const CloneMap& map) override { inner = map.Map(inner); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_log = &log; }
    void TearDown() override { g_log = nullptr; }
    std::vector<std::string> log;
    Engine engine;
};

TEST_F(LifecycleTest, SceneBuildAwakesEveryComponentAfterTheWholeSceneExists) {
    engine.LoadScene("Game", [&](Scene& s) {
        auto* a = engine.CreateObject("A", s)->AddComponent<Probe>();
        a->label = "a";
        auto* b = engine.CreateObject("B", s)->AddComponent<Probe>();
        b->label = "b";
        EXPECT_TRUE(log.empty());  // nothing runs while the scene is being wired
    });
    // The labels were set after AddComponent and still appear in the Awake entries, because the
    // hooks wait for the build callback to return. Each component is awakened and enabled before
    // the next one is.
    EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"}));
    log.clear();
    engine.StepFrames(2);
    // Both Starts come before the first Update, and the second frame has Updates only.
    EXPECT_EQ(log, (std::vector<std::string>{"a:Start", "b:Start", "a:Update", "b:Update",
                                             "a:Update", "b:Update"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesWhenFirstShownAndStartsOnlyWhileActive) {
    GameObject* go = engine.CreateObject("Hidden");
    // Deactivated before the component is added, so no hook is due yet and the label is in place
    // when Awake finally logs.
    go->SetActive(false);
    auto* p = go->AddComponent<Probe>();
    p->label = "p";
    engine.StepFrames(1);
    EXPECT_TRUE(log.empty());
    go->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"p:Awake", "p:OnEnable"}));
    // Hiding and showing again before a frame has run repeats OnDisable and OnEnable but not
    // Awake, and Start still waits for the first frame.
    go->SetActive(false);
    go->SetActive(true);
    engine.StepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"p:Awake", "p:OnEnable", "p:OnDisable", "p:OnEnable",
                                             "p:Start", "p:Update"}));
}

TEST_F(LifecycleTest, ChildrenFollowTheParentsActiveFlag) {
    GameObject* parent = engine.CreateObject("Parent");
    GameObject* child = engine.CreateObject("Child", parent->transform());
    auto* p = child->AddComponent<Probe>();
    parent->SetActive(false);
    // The child's own flag is untouched by its parent; only the combined state turns false, and
    // that is what stops the updates.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    engine.StepFrames(3);
    EXPECT_EQ(p->updates, 0);
    parent->SetActive(true);
    engine.StepFrames(3);
    EXPECT_EQ(p->updates, 3);
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndRefsReadAbsent) {
    GameObject* go = engine.CreateObject("Doomed");
    auto* p = go->AddComponent<Probe>();
    p->label = "d";
    Ref<Probe> ref(p);
    Ref<GameObject> goRef(go);
    engine.Destroy(go);
    ASSERT_TRUE(ref);  // still here until the frame ends
    engine.StepFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(goRef);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(log.back(), "d:OnDestroy");
    // The slot is reused by a new object; the old handle must not see it.
    GameObject* other = engine.CreateObject("Other");
    EXPECT_FALSE(goRef);
    EXPECT_NE(goRef.get(), other);
}

TEST_F(LifecycleTest, CloneCopiesComponentsAndChildrenAndMovesInnerReferences) {
    GameObject* tpl = engine.CreateObject("Bird");
    GameObject* eye = engine.CreateObject("Eye", tpl->transform());
    eye->transform()->localPosition({3, 4, 0});
    auto* p = tpl->AddComponent<Probe>();
    p->label = "tpl";
    p->inner = eye->transform();
    // Deactivated so that the copy starts inactive too; the log is then cleared of whatever the
    // template's own setup wrote.
    tpl->SetActive(false);
    log.clear();

    GameObject* pool = engine.CreateObject("Pool");
    GameObject* copy = engine.Instantiate(*tpl, pool->transform());
    EXPECT_EQ(copy->parent(), pool);
    EXPECT_FALSE(copy->activeSelf());
    ASSERT_EQ(copy->childCount(), 1);
    auto* cp = copy->GetComponent<Probe>();
    ASSERT_NE(cp, nullptr);
    EXPECT_NE(cp, p);
    EXPECT_EQ(cp->label, "tpl");
    EXPECT_EQ(cp->inner.get(), copy->child(0)->transform());
    EXPECT_EQ(cp->inner->localPosition(), (Vec3{3, 4, 0}));
    EXPECT_TRUE(log.empty());  // inactive copy: no creation step yet
    copy->SetActive(true);
    // The copy writes "tpl" because the label was copied with the component; these entries are the
    // clone's, not the template's.
    EXPECT_EQ(log, (std::vector<std::string>{"tpl:Awake", "tpl:OnEnable"}));
}

TEST_F(LifecycleTest, FindObjectsOfTypeSeesActiveObjectsInEveryLoadedScene) {
    engine.LoadScene("Game", [&](Scene& s) {
        engine.CreateObject("A", s)->AddComponent<Probe>();
        GameObject* off = engine.CreateObject("Off", s);
        off->AddComponent<Probe>();
        off->SetActive(false);
    });
    GameObject* kept = engine.CreateObject("Kept");
    kept->AddComponent<Probe>();
    engine.DontDestroyOnLoad(kept);
    // A and Kept are counted; passing true adds the inactive Off, which makes 3.
    EXPECT_EQ(engine.FindObjectsOfType<Probe>().size(), 2u);
    EXPECT_EQ(engine.FindObjectsOfType<Probe>(true).size(), 3u);

    // A new single load unloads the game scene; the kept object stays.
    engine.LoadScene("Tool", [](Scene&) {});
    auto found = engine.FindObjectsOfType<Probe>();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->gameObject(), kept);
    EXPECT_EQ(engine.Find("Kept"), kept);
    EXPECT_EQ(engine.Find("A"), nullptr);
}

TEST_F(LifecycleTest, TimeScaleScalesDeltaButNotUnscaledDelta) {
    engine.time().timeScale = 0.5f;
    // 60 frames at the default step add up to 1 second unscaled, and half of that scaled.
    engine.StepFrames(60);
    EXPECT_NEAR(engine.time().time, 0.5, 1e-4);
    EXPECT_NEAR(engine.time().unscaledTime, 1.0, 1e-4);
    EXPECT_EQ(engine.time().frameCount, 60);
    EXPECT_FLOAT_EQ(engine.time().unscaledDeltaTime, 1.0f / 60);
}

TEST_F(LifecycleTest, SetParentKeepsWorldPositionUnlessAsked) {
    GameObject* a = engine.CreateObject("A");
    a->transform()->localPosition({10, 0, 0});
    a->transform()->localScale({2, 2, 1});
    GameObject* b = engine.CreateObject("B");
    b->transform()->localPosition({30, 20, 0});
    b->transform()->SetParent(a->transform());
    EXPECT_EQ(b->transform()->position(), (Vec3{30, 20, 0}));
    // The offset from the parent is (20, 20), and the parent's scale of 2 halves it to (10, 10).
    EXPECT_EQ(b->transform()->localPosition(), (Vec3{10, 10, 0}));
    // Passing false keeps the local position instead, so with no parent (10, 10) becomes the world
    // position and the object moves.
    b->transform()->SetParent(nullptr, false);
    EXPECT_EQ(b->transform()->position(), (Vec3{10, 10, 0}));
    // A node never becomes its own descendant.
    a->transform()->SetParent(a->transform());
    EXPECT_EQ(a->parent(), nullptr);
}

}  // namespace
