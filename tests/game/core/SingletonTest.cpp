// Scene-wide single controllers: finding, making, removing duplicates and
// forgetting destroyed ones.
#include "game/core/Singleton.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/services/HeadlessServices.h"
#include "game/services/AnalyticsController.h"
#include "game/services/SoundController.h"
#include "game/ui/CoinsFly.h"

namespace game {
namespace {

// Uses the base creation and destroy steps (like FogMode or the shop).
class Controller : public Singleton<Controller> {
public:
    // Looks at the stored reference directly, because Instance() would search the scene or make a
    // new controller and so hide that the old one was forgotten.
    static bool remembered() { return static_cast<bool>(_instance); }
    // Counted so a test can tell that the surviving copy was started exactly once.
    void Start() override { ++starts; }
    int starts = 0;
};

// Has a creation step of its own without the base's (like UIController).
class OwnAwakeController : public Singleton<OwnAwakeController> {
public:
    // Replaces the base step that removes a duplicate, so a second copy of this type stays in the
    // scene.
    void Awake() override { awoken = true; }
    bool awoken = false;
};

// Has a destroy step of its own that does not forget the controller (like
// SoundController).
class KeepsInstanceController : public Singleton<KeepsInstanceController> {
public:
    // Left empty on purpose: the stored reference is not cleared, so a lookup has to notice by
    // itself that the object is gone.
    void OnDestroy() override {}
};

namespace inner {
// Sits in a nested namespace so the tests can check that the object name and typeName carry the
// plain class name without the qualifier.
class GameManager : public Singleton<GameManager> {};
}  // namespace inner

class SingletonTest : public ::testing::Test {
protected:
    template <class T>
    T* Place(engine::Scene& scene, const std::string& name) {
        // Each controller gets an object of its own, so removing a duplicate does not touch the
        // other one.
        return engine.CreateObject(name, scene)->AddComponent<T>();
    }
    // Counts the duplicate error for the other controller types too, which works because they log
    // the same text.
    std::size_t Errors() const { return services.log.Count(Controller::kDuplicateError); }

    // Has to stay above the engine: members are built in this order, and the engine's initialiser
    // uses the services.
    engine::HeadlessServices services;
    engine::Engine engine{services.services()};
};

TEST_F(SingletonTest, FindsTheSceneControllerOnceAndLaterCallsDoNotSearch) {
    OwnAwakeController* placed = nullptr;
    engine.LoadScene(
        "Game", [&](engine::Scene& scene) { placed = Place<OwnAwakeController>(scene, "UI"); });
    EXPECT_EQ(OwnAwakeController::Instance(), placed);
    EXPECT_TRUE(services.log.Lines().empty());
    // A second controller now would make a search log the error; a
    // remembered controller is returned without one.
    Place<OwnAwakeController>(engine.activeScene(), "Another UI");
    EXPECT_EQ(OwnAwakeController::Instance(), placed);
    EXPECT_TRUE(services.log.Lines().empty());
}

// With nothing in the scene, the lookup makes an object of its own, and that object must survive
// the load of another scene.
TEST_F(SingletonTest, WithoutAControllerMakesOneThatOutlivesASceneLoad) {
    engine.LoadScene("Game", [](engine::Scene&) {});
    inner::GameManager* made = inner::GameManager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject()->name(), "(singleton) GameManager");
    EXPECT_EQ(std::string(made->typeName()), "GameManager");
    EXPECT_TRUE(services.log.Lines().empty());

    engine.LoadScene("Next", [](engine::Scene&) {});
    // A step after the load gives a pending removal the chance to happen before the checks.
    engine.Step(1.0f / 60);
    EXPECT_EQ(inner::GameManager::Instance(), made);
    EXPECT_EQ(engine.Find("(singleton) GameManager"), made->gameObject());
}

TEST_F(SingletonTest, TheSecondCopyInASceneDestroysItsOwnObject) {
    Controller* first = nullptr;
    Controller* second = nullptr;
    engine.LoadScene("Game", [&](engine::Scene& scene) {
        first = Place<Controller>(scene, "First");
        second = Place<Controller>(scene, "Second");
    });
    // The first creation step looked up while both existed.
    EXPECT_EQ(Errors(), 1u);
    EXPECT_EQ(Controller::Instance(), first);
    // Reads as empty once the object is destroyed, where the plain pointer would dangle.
    engine::Ref<Controller> duplicate(second);
    engine.Step(1.0f / 60);
    EXPECT_FALSE(duplicate);
    EXPECT_EQ(engine.Find("Second"), nullptr);
    EXPECT_EQ(first->starts, 1);
    EXPECT_EQ(Controller::Instance(), first);
    // Still the one error from the creation step: neither the removal nor the later lookups report
    // the duplicate again.
    EXPECT_EQ(Errors(), 1u);
}

// This type skips the base creation step, so the duplicate is reported but not removed; the lookup
// settles on the copy placed first.
TEST_F(SingletonTest, DuplicatesWithTheirOwnCreationStepStayAndTheFirstIsUsed) {
    OwnAwakeController* first = nullptr;
    engine.LoadScene("Game", [&](engine::Scene& scene) {
        first = Place<OwnAwakeController>(scene, "First");
        Place<OwnAwakeController>(scene, "Second");
    });
    EXPECT_EQ(OwnAwakeController::Instance(), first);
    EXPECT_EQ(Errors(), 1u);
    // Removal takes effect during a step, so the second object can only be said to stay after one
    // has run.
    engine.Step(1.0f / 60);
    EXPECT_NE(engine.Find("Second"), nullptr);
    EXPECT_TRUE(first->awoken);
}

TEST_F(SingletonTest, ADestroyedControllerIsForgottenAndTheNextLookupSearchesAgain) {
    Controller* placed = nullptr;
    engine.LoadScene("Game", [&](engine::Scene& scene) { placed = Place<Controller>(scene, "C"); });
    ASSERT_EQ(Controller::Instance(), placed);
    engine.Destroy(placed->gameObject());
    engine.Step(1.0f / 60);
    // Checked before the next call of Instance(), which fills the reference again.
    EXPECT_FALSE(Controller::remembered());

    Controller* made = Controller::Instance();
    ASSERT_NE(made, nullptr);
    // The scene holds no other controller, so the new search finds none and makes one, as its name
    // shows.
    EXPECT_EQ(made->gameObject()->name(), "(singleton) Controller");
}

TEST_F(SingletonTest, AControllerThatDoesNotForgetItselfStillReadsAbsentOnceDestroyed) {
    KeepsInstanceController* placed = nullptr;
    KeepsInstanceController* other = nullptr;
    engine.LoadScene("Game", [&](engine::Scene& scene) {
        placed = Place<KeepsInstanceController>(scene, "Sound");
    });
    ASSERT_EQ(KeepsInstanceController::Instance(), placed);
    engine.Destroy(placed->gameObject());
    engine.Step(1.0f / 60);
    // Placed only after the first is gone. The lookup must return this one, which shows that the
    // reference kept to the destroyed controller counts as absent and leads to a new search.
    other = Place<KeepsInstanceController>(engine.activeScene(), "Sound again");
    EXPECT_EQ(KeepsInstanceController::Instance(), other);
}

// The game's own controllers, two to a scene: whether the second copy's creation step removes
// it and whether creating them looks the controller up (which logs the error while two exist).
struct CreationCase {
    const char* name;
    // Places two copies in the scene and reports whether the second one is still there after a
    // frame.
    bool (*secondStays)(engine::Engine& engine);
    bool secondStays_;
    std::size_t errorsAtCreation;
    friend void PrintTo(const CreationCase& c, std::ostream* os) { *os << c.name; }
};

template <class T>
bool SecondStays(engine::Engine& engine) {
    T* second = nullptr;
    engine.LoadScene("Game", [&](engine::Scene& scene) {
        engine.CreateObject("First", scene)->AddComponent<T>();
        second = engine.CreateObject("Second", scene)->AddComponent<T>();
    });
    engine::Ref<T> kept(second);
    engine.Step(1.0f / 60);
    return static_cast<bool>(kept);
}

class CreationTableTest : public SingletonTest,
                          public ::testing::WithParamInterface<CreationCase> {};

TEST_P(CreationTableTest, TheSecondCopyIsRemovedOnlyByTheBaseCreationStep) {
    const CreationCase& c = GetParam();
    EXPECT_EQ(c.secondStays(engine), c.secondStays_);
    EXPECT_EQ(Errors(), c.errorsAtCreation);
}

INSTANTIATE_TEST_SUITE_P(
    GameControllers, CreationTableTest,
    ::testing::Values(
        // Its own creation step, without the base's: both copies stay and nothing is looked up.
        CreationCase{"CoinsFly", SecondStays<game::CoinsFly>, true, 0},
        // Its own step keeps the first instance and removes a later one, without a lookup.
        CreationCase{"AnalyticsController", SecondStays<game::AnalyticsController>, false, 0},
        // Its own step runs the base's first: the first lookup sees both copies.
        CreationCase{"SoundController", SecondStays<game::SoundController>, false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SingletonTest, TheSoundControllersDestroyStepEmptiesItsTablesAndKeepsTheInstance) {
    game::SoundController* first = nullptr;
    engine.LoadScene("Game", [&](engine::Scene& scene) {
        first = Place<game::SoundController>(scene, "Sound");
    });
    ASSERT_EQ(game::SoundController::Instance(), first);
    first->OnDestroy();
    // Still the remembered controller: a second one placed now removes itself, and no lookup
    // runs into two of them.
    engine::Ref<game::SoundController> second(
        Place<game::SoundController>(engine.activeScene(), "Sound again"));
    engine.Step(1.0f / 60);
    EXPECT_FALSE(second);
    EXPECT_EQ(game::SoundController::Instance(), first);
    EXPECT_EQ(Errors(), 0u);
}

}  // namespace
}  // namespace game
