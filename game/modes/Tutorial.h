// Guidance: three guided levels and the hints of the others.
//
// Level 1 guides three moves (0 to 3, 1 to 3, 0 to 1); level 2 starts one branch
// short, guides the move 1 to 2 and then the extra-branch button; level 5, the
// first fog level, guides the move 1 to 4, leaves one move free and then the
// remove-fog button. A guided step leaves exactly one branch or button to press,
// puts the hand pointer next to it and shows a line of text. Steps advance by
// counting: every tap on a branch, the extra branch added on level 2 and the fog
// removed on level 5 call ShowTut. From level 3 on (level 5 aside) the hand
// points at the undo and extra-branch buttons when the player may be stuck.
// A guided level whose file does not fit the guide's script (GuideScript.h) is
// played like any other level, without the guide.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/core/LevelData.h"
#include "game/core/Singleton.h"

namespace engine {
class Text;
class Button;
}  // namespace engine

namespace game {

class Tutorial final : public Singleton<Tutorial> {
public:
    static constexpr const char* kTxtTapAndMove = "Tap and Move the birds";
    static constexpr const char* kTxtFog =
        "To reveal the bird behind the fog simply move the bird that stand in front of it";
    static constexpr const char* kTxtAddStack = "Stuck? Time to add more branch";
    static constexpr const char* kTxtRemoveFog = "Tap this button to remove all the fog";
    static constexpr const char* kTxtFinish = "Now finish the game";
    // From a guided level's setup to its first step, while the birds settle.
    static constexpr float kStartDelay = 3.0f;
    // The hand stands this far beside the branch it points at, towards the middle of the board.
    static constexpr float kHandBeside = 250.0f;
    // The remove-fog button is placed by the bar's layout after the step begins.
    static constexpr float kHandOnFogDelay = 0.02f;

    int CountTut() const { return countTut; }
    void CountTut(int value) { countTut = value; }

    // Called by the level setup with the level file it plays, before InitLevelTut: a guided
    // level whose file does not fit the guide's script is played without the guide, and the log
    // says why.
    void PlanGuide(int level, const LevelData& data);
    // The level being played is led by the guide.
    bool Guided() const { return guided_; }

    void InitLevelTut(int level);
    void ShowTut();
    void ShowTxtTut(bool active, const std::string& content, bool white);
    void ShowTutAddStack();
    void ShowTutRemoveFog();
    void ShowSuggestUndo();
    void ShowSuggestAdd();
    void TurnOffSuggest(bool isUndo);

    // What the hand points at while it is shown: a branch's index (or -1) and a button (or
    // nothing).
    int handStack() const { return handStack_; }
    engine::Button* handButton() const { return handButton_.get(); }

    engine::Ref<engine::GameObject> handTut;
    engine::Ref<engine::Text> txtTut;
    engine::Color clrNormal{0.25f, 0.2f, 0.15f, 1};
    engine::Ref<engine::GameObject> overlayTutAddStack;
    bool canShowSuggestUndo = true;
    bool canShowSuggestAddStack = true;
    float rotateZ = 30;

private:
    // The guided start of levels 1, 2 and 5: the line, the first step, the block lowered.
    void StartGuide(const char* text);
    void PointAtStack(int index);
    void PointAt(engine::Button* button);
    void ShowHand(bool value);
    void ShowOverlay(bool value);
    void Log(const std::string& line);

    int countTut = 0;
    bool guided_ = false;
    int handStack_ = -1;
    engine::Ref<engine::Button> handButton_;
};

}  // namespace game
