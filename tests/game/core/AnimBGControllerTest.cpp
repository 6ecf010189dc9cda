/*
 * Switches backgrounds by index on a fresh four-object scene for each test and reads the result
 * from the objects' active flags, for indices that pick a background and for ones that pick
 * nothing.
 */
#include "game/core/AnimBGController.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/services/HeadlessServices.h"

namespace game {
namespace {

class AnimBGControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.LoadScene("Game", [&](engine::Scene& scene) {
            controller = engine.CreateObject("AnimBG", scene)->AddComponent<AnimBGController>();
            for (int i = 0; i < 4; ++i) {
                backgrounds.push_back(engine.CreateObject("bg" + std::to_string(i), scene));
                // Entry 2 is null although object 2 exists, so the list has a hole and Shown()
                // also reports one object the list does not reach.
                controller->lstAnimBG.push_back(i == 2 ? nullptr : backgrounds.back());
            }
        });
    }
    std::vector<bool> Shown() const {
        std::vector<bool> out;
        for (auto* background : backgrounds) out.push_back(background->activeSelf());
        return out;
    }

    engine::HeadlessServices services;
    // Built from services, so it must stay declared after it: members are constructed in this
    // order and destroyed in reverse.
    engine::Engine engine{services.services()};
    AnimBGController* controller = nullptr;
    std::vector<engine::GameObject*> backgrounds;
};

TEST_F(AnimBGControllerTest, ShowsOnlyTheChosenBackground) {
    EXPECT_EQ(AnimBGController::Instance(), controller);
    controller->ActiveAnim(1);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, true, false}));  // entry 2 is empty
    controller->ActiveAnim(3);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true, true}));
}

TEST_F(AnimBGControllerTest, AnEmptyEntryOrAnIndexOutsideTheListLeavesNothingShown) {
    backgrounds[2]->SetActive(false);  // not in the list: stays as it is
    for (int index : {2, 4, -1}) {
        // Shows background 0 first, so each index (2 is the null entry, 4 is one past the end) has
        // something to switch off.
        controller->ActiveAnim(0);
        controller->ActiveAnim(index);
        EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, false})) << index;
    }
    // An entry whose object is gone is skipped too.
    engine.DestroyImmediate(backgrounds[3]);
    // Shown() reads every pointer in this vector, so the destroyed object's has to go first.
    backgrounds.pop_back();
    controller->ActiveAnim(1);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));
}

}  // namespace
}  // namespace game
