/*
 * Leads the player through scripted steps and points a hand at a branch or a button. PlanGuide
 * stores in guided_ whether the level is led, then InitLevelTut either frees the branches at once
 * or locks them and schedules the first step. Each ShowTut call raises countTut, and the level
 * index and that count together pick the step. Steps and hints share one hand, whose current
 * target is kept in handStack_ or handButton_.
 */
#include "game/modes/Tutorial.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/anim/TweenControl.h"
#include "game/core/GameManager.h"
#include "game/core/Stack.h"
#include "game/modes/FogMode.h"
#include "game/modes/GuideScript.h"
#include "game/ui/UIController.h"

namespace game {

using engine::Ref;
using engine::Vec3;

namespace {

void Pressable(engine::Button* b, bool value) {
    if (b) b->interactable(value);
}

using guide_script::kFifthLevelMove;
using guide_script::kFirstLevelSteps;
using guide_script::kSecondLevelMove;

}  // namespace

void Tutorial::Log(const std::string& line) {
    engine().services().log->Info(line);
}

void Tutorial::PlanGuide(int level, const LevelData& data) {
    guided_ = guide_script::GuidedIndex(level);
    if (!guided_) return;
    const std::string misfit = guide_script::Misfit(level, data);
    if (misfit.empty()) return;
    guided_ = false;
    engine().services().log->Warning("Level " + std::to_string(level + 1) +
                                     " is played without its guide: in its level file " + misfit);
}

// countTut is not reset here: it has to be 0 when the delayed start fires, or the first ShowTut
// will not show step 1.
void Tutorial::InitLevelTut(int level) {
    // A guided start still pending from an earlier setup (a restart or a jump within its three
    // seconds) must not advance this one.
    TweenControl::GetInstance()->KillTween(transform(), false);
    handStack_ = -1;
    handButton_ = nullptr;
    ShowOverlay(false);
    GameManager& gm = *GameManager::Instance();
    if (!guided_ || !guide_script::GuidedIndex(level)) {
        UIController::Instance()->BlockInput(false);
        ShowHand(false);
        for (Stack* s : gm.LstStack()) Pressable(s->btn.get(), true);
        return;
    }
    // Until the first step no branch takes a tap: a restart lowers the input block at once, and
    // a tap counted now would put every later step one behind the board.
    gm.InteractableLstStack(false);
    if (level == 4) {
        Log("level 5");
        StartGuide(kTxtFog);
    } else if (level == 1) {
        // Searched from the end for the last active branch: with branches 0 to 3 active and later
        // ones hidden, branch 3 goes. Just one is hidden, as the script check assumes.
        const std::vector<Stack*>& stacks = gm.LstStack();
        for (auto it = stacks.rbegin(); it != stacks.rend(); ++it)
            if ((*it)->gameObject()->activeSelf()) {
                (*it)->gameObject()->SetActive(false);
                break;
            }
        Pressable(gm.btnAddStack.get(), false);
        StartGuide(kTxtTapAndMove);
    } else {
        StartGuide(kTxtTapAndMove);
    }
}

// The call is filed under this transform so that InitLevelTut can cancel it. The text pointer is
// read when the delay ends and must stay valid until then, as the string constants do.
void Tutorial::StartGuide(const char* text) {
    Ref<Tutorial> self(this);
    TweenControl::GetInstance()->DelayCall(transform(), kStartDelay, [self, text] {
        Tutorial* t = self.get();
        if (!t) return;
        if (GameManager::Instance()->indexLevel() == 4) t->Log("---level 5");
        t->ShowTxtTut(true, text, false);
        t->ShowTut();
        // Lowered last, when the first step has already chosen the branch that may be tapped.
        UIController::Instance()->BlockInput(false);
    });
}

void Tutorial::ShowTut() {
    // Unguided levels count too. On a guided one the delayed start is step 1 and the first tap
    // brings step 2.
    countTut += 1;
    const int level = GameManager::Instance()->indexLevel();
    if (!guided_ || !guide_script::GuidedIndex(level)) return;
    if (handTut) handTut->transform()->localEulerAngles({0, 0, 0});
    GameManager& gm = *GameManager::Instance();
    const int n = countTut;
    if (level == 0) {
        // The six entries are three from-and-to pairs: n = 1 points at branch 0, n = 2 at branch
        // 3, and n = 7 removes the text and the hand.
        if (n <= int(kFirstLevelSteps.size())) {
            PointAtStack(kFirstLevelSteps[size_t(n - 1)]);
        } else {
            ShowTxtTut(false, "", false);
            ShowHand(false);
        }
    } else if (level == 1) {
        if (n == 1) {
            PointAtStack(kSecondLevelMove.from);
        } else if (n == 2) {
            PointAtStack(kSecondLevelMove.to);
        } else if (n == 3) {
            Log("Show tut add stack");
            ShowTutAddStack();
        } else {
            ShowTxtTut(true, kTxtFinish, false);
            ShowOverlay(false);
            gm.InteractableLstStack(true);
            ShowHand(false);
        }
    } else {
        // Steps 1 and 2 guide the move, and step 3 frees the branches. If the free move takes two
        // taps, the first is step 4, which changes nothing more, and the second is step 5.
        // FogMode::RemoveFog then brings step 6.
        if (n == 1) {
            PointAtStack(kFifthLevelMove.from);
        } else if (n == 2) {
            PointAtStack(kFifthLevelMove.to);
        } else if (n == 3 || n == 4) {
            ShowTxtTut(false, "", false);
            ShowHand(false);
            gm.InteractableLstStack(true);
        } else if (n == 5) {
            ShowTutRemoveFog();
        } else {
            ShowTxtTut(true, kTxtFog, false);
            ShowOverlay(false);
            ShowHand(false);
            gm.InteractableLstStack(true);
        }
    }
}

void Tutorial::PointAtStack(int index) {
    GameManager& gm = *GameManager::Instance();
    gm.InteractableStack(index);
    const std::vector<Stack*>& stacks = gm.LstStack();
    if (!handTut || index < 0 || size_t(index) >= stacks.size()) return;
    ShowHand(true);
    handStack_ = index;
    handButton_ = nullptr;
    engine::Transform* hand = handTut->transform();
    // Placed on the branch in world space first, then shifted in local units: an odd branch at
    // local x = 300 puts the hand at 50, an even one at -300 puts it at -50.
    hand->position(stacks[size_t(index)]->transform()->position());
    const Vec3 p = hand->localPosition();
    const bool right = index % 2 == 1;
    hand->localPosition({p.x + (right ? -kHandBeside : kHandBeside), p.y, 0});
    // The hand points up and to the side of its branch.
    hand->localScale({right ? -1.0f : 1.0f, 1, 1});
}

void Tutorial::ShowTxtTut(bool active, const std::string& content, bool white) {
    if (!txtTut) return;
    txtTut->gameObject()->SetActive(active);
    txtTut->text(content);
    txtTut->color(white ? engine::Color{1, 1, 1, 1} : clrNormal);
}

void Tutorial::ShowTutAddStack() {
    GameManager& gm = *GameManager::Instance();
    ShowTxtTut(true, kTxtAddStack, true);
    ShowOverlay(true);
    Pressable(gm.btnAddStack.get(), true);
    if (engine::Button* add = gm.btnAddStack.get()) {
        // Drawn, and pressed, above the overlay.
        add->transform()->SetAsLastSibling();
        PointAt(add);
    }
    gm.InteractableLstStack(false);
}

void Tutorial::ShowTutRemoveFog() {
    GameManager& gm = *GameManager::Instance();
    FogMode& fog = *Singleton<FogMode>::Instance();
    ShowTxtTut(true, kTxtRemoveFog, true);
    ShowOverlay(true);
    Pressable(fog.btnRemoveFog.get(), true);
    // The extra-branch button goes under the overlay, the remove-fog button and the hand over it.
    if (gm.btnAddStack) gm.btnAddStack->transform()->SetAsFirstSibling();
    if (fog.btnRemoveFog) fog.btnRemoveFog->transform()->SetAsLastSibling();
    if (handTut) handTut->transform()->SetAsLastSibling();
    // Only the button is to be pressed now.
    gm.InteractableLstStack(false);
    Ref<Tutorial> self(this);
    // PointAt below places the hand at once; this second placement follows the button after the
    // layout has moved it. InitLevelTut's kill cancels it along with a pending start.
    TweenControl::GetInstance()->DelayCall(transform(), kHandOnFogDelay, [self] {
        Tutorial* t = self.get();
        FogMode& f = *Singleton<FogMode>::Instance();
        if (t && t->handTut && f.btnRemoveFog)
            t->handTut->transform()->position(f.btnRemoveFog->transform()->position());
    });
    if (fog.btnRemoveFog) {
        PointAt(fog.btnRemoveFog.get());
    }
}

void Tutorial::PointAt(engine::Button* button) {
    if (!handTut || !button) return;
    // PointAtStack may have left the hand mirrored with an x scale of -1, which would carry over
    // to the button.
    handTut->transform()->localScale({1, 1, 1});
    handTut->transform()->eulerAngles({0, 0, rotateZ});
    handTut->transform()->position(button->transform()->position());
    ShowHand(true);
    handStack_ = -1;
    handButton_ = button;
}

void Tutorial::ShowHand(bool value) {
    // Hiding forgets the target; when showing, the caller sets handStack_ and handButton_ itself.
    if (!value) {
        handStack_ = -1;
        handButton_ = nullptr;
    }
    if (handTut) handTut->SetActive(value);
}

void Tutorial::ShowOverlay(bool value) {
    if (overlayTutAddStack) overlayTutAddStack->SetActive(value);
}

void Tutorial::ShowSuggestUndo() {
    GameManager& gm = *GameManager::Instance();
    // The hint needs a button that can be pressed now and a flag still on; showing it does not use
    // up the flag.
    if (gm.btnUndo && gm.btnUndo->interactable() && canShowSuggestUndo) PointAt(gm.btnUndo.get());
}

void Tutorial::ShowSuggestAdd() {
    GameManager& gm = *GameManager::Instance();
    if (gm.btnAddStack && gm.btnAddStack->interactable() && canShowSuggestAddStack)
        PointAt(gm.btnAddStack.get());
}

void Tutorial::TurnOffSuggest(bool isUndo) {
    if (isUndo)
        canShowSuggestUndo = false;
    else
        canShowSuggestAddStack = false;
    // The hand is hidden whatever it points at, even if that is the other hint's button.
    ShowHand(false);
}

}  // namespace game
