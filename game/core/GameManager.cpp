/*
 * Runs the board from start-up through play to the win and the coins paid for it. Awake seeds the
 * stored progress and fills the bird pool, and Start schedules the first InitLevel, which deals
 * birds out of that pool instead of creating them for each level. The level index lives in the
 * store, so it is written before the button refreshes that read it back. Delayed steps hold a Ref
 * to this object and test it when they fire.
 */
#include "game/core/GameManager.h"

#include <algorithm>
#include <climits>
#include <cstddef>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/anim/TweenControl.h"
#include "game/core/Bird.h"
#include "game/core/LevelFile.h"
#include "game/core/Stack.h"
#include "game/modes/FogMode.h"
#include "game/modes/Tutorial.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsController.h"
#include "game/services/StoredKeys.h"
#include "game/tools/LevelDesigner.h"
#include "game/ui/RandomReward.h"
#include "game/ui/UIController.h"
#include "game/util/CUtils.h"

namespace game {

using engine::Ref;
using engine::Vec2;
using engine::Vec3;

namespace {

// Tweens filed at a time under a bird (its entry delay or take-off pause; its
// flight and landing), its fog cloud (the wind) and a branch (the calls of a
// fly-away: one per leaving bird, the lock, the "rightanswer"; its wobble).
constexpr std::size_t kBirdTweens = 2;
constexpr std::size_t kBirdTweeners = 2;
constexpr std::size_t kFogTweeners = 1;
constexpr std::size_t kBranchTweens = 8;
constexpr std::size_t kBranchTweeners = 2;

// Hands out a reference with no null test here, as do the three accessors below, so these
// singletons must exist before they are used.
UIController& UI() {
    return *Singleton<UIController>::Instance();
}
Tutorial& Tut() {
    return *Singleton<Tutorial>::Instance();
}
FogMode& Fog() {
    return *Singleton<FogMode>::Instance();
}
AnalyticsController& Analytics() {
    return *Singleton<AnalyticsController>::Instance();
}

void Show(engine::Component* c, bool value) {
    if (c) c->gameObject()->SetActive(value);
}

void Pressable(engine::Button* b, bool value) {
    if (b) b->interactable(value);
}

}  // namespace

// Adds in 64 bits and only then narrows, so two int values cannot overflow on the way: 2147483647
// plus 1 stays 2147483647.
int GameManager::AddClamped(long long a, long long b) {
    return int(std::clamp(a + b, (long long)INT_MIN, (long long)INT_MAX));
}

int GameManager::indexLevel() const {
    return engine().services().prefs->GetInt(kKeyLevel, 0);
}
void GameManager::indexLevel(int value) {
    engine().services().prefs->SetInt(kKeyLevel, value);
}
int GameManager::numUndo() const {
    return engine().services().prefs->GetInt(kKeyNumUndo, 0);
}
void GameManager::numUndo(int value) {
    engine().services().prefs->SetInt(kKeyNumUndo, value);
}

void GameManager::Log(const std::string& line) const {
    engine().services().log->Info(line);
}

// Writes a default only where its key is missing, so values stored in earlier sessions survive.
// The pool is filled here because the InitLevel that Start schedules deals from it.
void GameManager::Awake() {
    Singleton<GameManager>::Awake();
    if (Singleton<GameManager>::Instance() != this) return;  // a second copy removes itself
    engine::IPreferenceStore& prefs = *engine().services().prefs;
    if (!prefs.HasKey(kKeyLevel)) prefs.SetInt(kKeyLevel, 0);
    if (!prefs.HasKey(kKeyNumUndo)) prefs.SetInt(kKeyNumUndo, kFirstUndoStock);
    const int level = indexLevel();
    if (level == 0 || level == 1) numAddStack = 1;
    if (level == 4) Fog().numRemoveFog = 1;
    if (!prefs.HasKey(kKeyFirstBackground))
        prefs.SetString(kKeyFirstBackground, keys::kItemSelected);
    if (!prefs.HasKey(kKeyFirstStack)) prefs.SetString(kKeyFirstStack, keys::kItemSelected);
    engine().time().targetFrameRate = 60;
    engine().time().multiTouchEnabled = false;
    InitPoolBird();
    if (loading) loading->SetActive(true);
    if (!lstStack.empty())
        if (auto* grid = lstStack.front()->gameObject()->GetComponent<engine::GridLayoutGroup>())
            distanceBirdStand = 0.5f * grid->cellSize().y;
}

// Makes one bird for each perch of the board, maxBird per branch, so twelve branches of four give
// 48. They start inactive under the pool node.
void GameManager::InitPoolBird() {
    if (!birdTemplate || !boxPoolBird) return;
    const size_t count = lstStack.size() * size_t(maxBird);
    for (size_t i = 0; i < count; ++i) {
        Bird* bird = engine().Instantiate(*birdTemplate.get(), boxPoolBird->transform());
        bird->gameObject()->SetActive(false);
        bird->transform()->localPosition({0, 0, 0});
        poolBird.push_back(bird);
    }
    // Every bird and branch files tweens level after level; later levels
    // play more of them. Their room in the registries is made now, so that
    // the memory in use does not grow with the first level of twelve branches.
    for (Bird* bird : poolBird) {
        TweenControl::MakeRoom(bird->transform(), kBirdTweens, kBirdTweeners);
        if (engine::GameObject* fog = bird->Fog())
            TweenControl::MakeRoom(fog->transform(), 0, kFogTweeners);
    }
    for (Stack* stack : lstStack)
        TweenControl::MakeRoom(stack->transform(), kBranchTweens, kBranchTweeners);
}

void GameManager::Start() {
    UpdateAddStack();
    Fog().UpdateRemoveFog();
    UpdateUndo();
    for (size_t i = 0; i < lstStack.size(); ++i) lstStack[i]->index = int(i);
    const int level = indexLevel();
    if (level == 0 || level == 1 || level == 4) UI().BlockInput(true);
    Tut().ShowTxtTut(false, "", false);
    Ref<GameManager> self(this);
    TweenControl::GetInstance()->DelayCall(transform(), kStartDelay, [self] {
        GameManager* gm = self.get();
        if (!gm) return;
        gm->InitLevel(gm->indexLevel());
        Analytics().LogStartLevel();
    });
    if (Tut().handTut) Tut().handTut->SetActive(false);
    // Has to be read before the first InitLevel, which overwrites the spacing of both boxes with a
    // value built from spaceY. Read later, it could already contain the extra for small boards.
    if (boxRight) spaceY = boxRight->spacing().y;
}

void GameManager::Update() {
    if (!_loadDone) return;
    if (UI().CheckInternetConnection()) {
        UI().ActiveNoInternet(false);
        if (AdManager::instance) AdManager::instance->RequestLoadAll();
    } else {
        UI().ActiveNoInternet(true);
        _pause = true;
        if (AdManager::instance) AdManager::instance->adsLoaded(false);
    }
}

// Level files are numbered from 1, so index 0 loads the file for level 1, and the index may be at
// most kMaxLevelIndex for the addition to fit. A failed load and a failed parse end in the same
// warning and fallback.
LevelData GameManager::LoadLevel(int level) const {
    const std::string path = LevelResourcePath(level + 1);
    std::string problem;
    const engine::TextResult text = engine().services().text->Load(path);
    if (!text) {
        problem = text.error.empty() ? "no such level file" : text.error;
    } else {
        LevelParseResult parsed =
            LevelData::Parse(*text.text, int(lstStack.size()), LevelData::kBirdSkins);
        if (parsed.ok()) return parsed.level;
        problem = parsed.error;
    }
    engine().services().log->Warning("Level file \"" + path + "\" cannot be played: " + problem +
                                     "; playing the generated level for level " +
                                     std::to_string(level + 1) + " instead");
    return FallbackLevel(level);
}

// Replaces whatever is on the board. The order matters: the data is loaded and the index stored,
// then counters and buttons are reset, then old tweens and flights are ended, and only then are
// birds dealt. Dealt any earlier, they would be taken off their perches again by the return to the
// pool.
void GameManager::InitLevel(int level) {
    Tutorial& tut = Tut();
    FogMode& fog = Fog();
    tut.CountTut(0);
    tut.ShowTxtTut(false, "", false);
    if (tut.handTut) tut.handTut->SetActive(false);

    // Only an edited or damaged store holds such an index; the nearest level is played instead.
    if (level < 0 || level > kMaxLevelIndex) {
        const int kept = std::clamp(level, 0, kMaxLevelIndex);
        engine().services().log->Warning("Level index " + std::to_string(level) +
                                         " is out of range; playing level " +
                                         std::to_string(kept + 1) + " instead");
        level = kept;
    }
    levelData = LoadLevel(level);
    tut.PlanGuide(level, levelData);

    _finish = false;
    // Stored before UpdateUndo and UpdateAddStack run, since both read the index from the store to
    // decide whether their button may be used.
    indexLevel(level);

    // Index 4 gives 5 % 5 = 0 and a fog level, while index 5 gives 6 % 5 = 1 and a classic one.
    // The clamp above keeps level + 1 within an int.
    modePlay = (level + 1) % 5 == 0 ? ModePlay::Fog : ModePlay::Classic;
    Show(fog.btnRemoveFog.get(), modePlay == ModePlay::Fog);

    if (level == 0 || level == 1)
        numAddStack = 1;
    else if (level == 4)
        fog.numRemoveFog = 1;

    const int count = levelData.numStack;
    usedUndo = false;
    usedAddStack = false;
    fog.usedRemoveFog = false;
    fog.CalmWind();
    countMove = 0;
    tut.canShowSuggestAddStack = true;
    tut.canShowSuggestUndo = true;

    // With 9 branches the rows get spaceY plus 70, with 10 spaceY alone. Starting from the saved
    // value keeps repeated calls from adding up.
    const Vec2 spacing{0, count < 10 ? spaceY + kSmallBoardExtraSpace : spaceY};
    if (boxLeft) boxLeft->spacing(spacing);
    if (boxRight) boxRight->spacing(spacing);

    ClearTemp();
    ForgetMoves();
    fog.UpdateRemoveFog();
    UpdateAddStack();
    UpdateUndo();

    // Must follow UpdateAddStack, which sets the same button from the stock and would switch it on
    // again.
    if (count == 12) Pressable(btnAddStack.get(), false);

    // Branches at positions 0 to count - 1 are shown, the rest hidden for AddStack to open. Hidden
    // ones are emptied too, because CheckWin looks at the whole list.
    for (size_t i = 0; i < lstStack.size(); ++i) {
        Stack* stack = lstStack[i];
        stack->ClearBird();
        TweenControl::GetInstance()->KillTween(stack->transform(), false);
        // A fly-away or a move cut short by leaving the level must leave no lock behind.
        stack->ResetForLevel();
        stack->gameObject()->SetActive(int(i) < count);
    }

    // Flights of the level being left end here, birds this level does not deal included: their
    // landings would wobble, unlock or unblock the new board. So do the undos still returning.
    ++undoCount;
    engine::Transform* pool = boxPoolBird ? boxPoolBird->transform() : nullptr;
    for (Bird* bird : poolBird) {
        bird->EndFlight();
        bird->transform()->SetParent(pool, true);
        if (pool) bird->transform()->position(pool->position());
    }

    // The last two shown branches stay empty. Perch 3 of branch 2 takes number 4 * 2 + 3 = 11 from
    // both the pool and birdType; each is checked because either list may be shorter.
    for (int j = 0; j < count - 2; ++j) {
        Stack* stack = lstStack[size_t(j)];
        Ref<Stack> branch(stack);
        for (int k = 0; k < 4; ++k) {
            const size_t n = size_t(4 * j + k);
            if (n >= poolBird.size() || n >= levelData.birdType.size()) break;
            Bird* bird = poolBird[n];
            // Only the first perch triggers the shake, so a branch shakes once. AddBird comes
            // after SetType, so the count reaches 4, and the fog is set, only when the whole
            // branch has been dealt.
            bird->SetType(levelData.birdType[n], [branch, k] {
                Stack* s = branch.get();
                if (!s) return;
                if (k == 0) s->Shake();
                if (s->lstCurBird.size() == 4) s->SetFogLstBird();
            });
            bird->transform()->SetParent(stack->LstSlot()[size_t(k)], true);
            stack->AddBird(bird);
        }
    }

    Pressable(btnReset.get(), true);
    UI().ShowMain();
    tut.InitLevelTut(level);
}

// Input is released before InitLevel, so a block raised while the level is set up is not lifted
// again.
void GameManager::OnResetLevel() {
    UI().BlockInput(false);
    InitLevel(indexLevel());
    Analytics().LogClickReset();
}

// Takes the number the player sees, so 12 stores index 11. Text that does not parse or a number
// outside the range leaves the current level as it is.
void GameManager::CheatLevel() {
    if (!txtLevelCheat) return;
    int n = 0;
    if (!CUtils::ParseWholeNumber(txtLevelCheat->text(), n)) return;
    if (n < 1 || n > kLastCheatLevel) return;
    indexLevel(n - 1);
    InitLevel(indexLevel());
}

void GameManager::InteractableLstStack(bool value) {
    for (Stack* s : lstStack)
        if (s->gameObject()->activeSelf()) Pressable(s->btn.get(), value);
}

void GameManager::InteractableStack(int index) {
    InteractableLstStack(false);
    if (index >= 0 && size_t(index) < lstStack.size())
        Pressable(lstStack[size_t(index)]->btn.get(), true);
}

void GameManager::CheckFogLstStack() {
    for (Stack* s : lstStack)
        if (s->gameObject()->activeSelf() && !s->lstCurBird.empty()) s->SetFogLstBird();
}

// Does not touch highlights. Undo therefore calls TurnOffHighLightTempBirdChoose first, while the
// list still names the birds.
void GameManager::ClearTemp() {
    tempBirdChoose.clear();
    choosed = false;
}

void GameManager::TurnOffHighLightTempBirdChoose() {
    for (Bird* b : tempBirdChoose) b->SetHighLight(false);
}

// The level is won when no branch holds a bird. _finish makes this succeed once: later calls
// return false until it is cleared, as InitLevel does, so the win step is not scheduled twice.
// Input stays blocked during the delay.
bool GameManager::CheckWin() {
    if (_finish) return false;
    for (Stack* s : lstStack)
        if (!s->lstCurBird.empty()) return false;
    _finish = true;
    UI().BlockInput(true);
    ForgetMoves();
    Ref<GameManager> self(this);
    TweenControl::GetInstance()->DelayCall(transform(), kWinDelay, [self] {
        if (GameManager* gm = self.get()) gm->WinStep();
    });
    return true;
}

// Indexes 2, 14 and 19, shown as levels 3, 15 and 20, bring up the rating popup as long as
// kKeyRated is not stored. CheckWin left input blocked, so that path releases it here.
void GameManager::WinStep() {
    const int level = indexLevel();
    const bool ratingLevel = level == 2 || level == 14 || level == 19;
    if (engine().services().prefs->HasKey(kKeyRated) || !ratingLevel) {
        UI().ShowWin();
    } else {
        UI().BlockInput(false);
        UI().ShowRatePopup();
    }
    Analytics().LogEndLevel(true);
}

// True does not mean the moves are over: it means a visible branch still has moveFinish set, which
// UpdateUndo treats as a fly-away under way.
bool GameManager::CheckMoveFinish() const {
    for (const Stack* s : lstStack)
        if (s->gameObject()->activeSelf() && s->moveFinish) return true;
    return false;
}

// Locking switches undo off directly, but unlocking goes through UpdateUndo, because level, stock
// and history decide whether it may come back on.
void GameManager::LockWhenFinish(bool value) {
    if (value)
        Pressable(btnUndo.get(), false);
    else
        UpdateUndo();
    Pressable(btnReset.get(), !value);
    Pressable(btnAddStack.get(), !value);
}

void GameManager::NextLevel(bool isSkip) {
    UI().BlockInput(true);
    const int current = indexLevel();
    indexLevel(current < kMaxLevelIndex ? current + 1 : kMaxLevelIndex);
    InitLevel(indexLevel());
    if (!isSkip) Analytics().LogNextLevel();
    Analytics().LogStartLevel();
}

// Needs a connection even while _adsSkip is off. With it on, the level does not change here; the
// skip flag is raised before the video to record what it is for.
void GameManager::OnClickSkipLevel() {
    if (UI().CheckInternetConnection()) {
        if (!_adsSkip) {
            NextLevel(false);
        } else if (AdManager::instance) {
            AdManager::instance->skip = true;
            AdManager::instance->showRewardVideo();
        }
    }
    Analytics().LogClickSkip();
}

// With stock, the button needs a recorded move; without, it offers the advert once a level and
// ignores the history. Call it again after changing the stock, history, usedUndo or a branch's
// moveFinish, since nothing here watches them.
void GameManager::UpdateUndo() {
    const int stock = numUndo();
    if (txtNumUndo) txtNumUndo->text(std::to_string(stock));
    const int level = indexLevel();
    // While a branch flies away its birds are still on their way to the pool: taking a move
    // back then would put birds on the board that are about to leave it. The end of the
    // fly-away refreshes the button again.
    const bool undoLevel = level != 0 && level != 1 && !CheckMoveFinish();
    if (stock <= 0) {
        Show(imgAdsUndo.get(), true);
        Pressable(btnUndo.get(), undoLevel && !usedUndo);
    } else {
        Show(imgAdsUndo.get(), false);
        Pressable(btnUndo.get(), undoLevel && !history.empty());
    }
}

// A press paid from stock returns early, so LogClickHint counts only presses made with an empty
// stock. The callback has to lower the stock itself, and reward names the AdManager flag to raise,
// which lets several power-ups share this.
void GameManager::PressPowerUp(int stock, bool used, const std::function<void()>& use,
                               bool AdManager::*reward) {
    if (stock > 0) {
        use();
        return;
    }
    if (used) return;
    if (UI().CheckInternetConnection()) {
        if (!_adsHint) {
            use();
        } else if (AdManager* ads = AdManager::instance.get()) {
            ads->*reward = true;
            ads->showRewardVideo();
        }
    }
    Analytics().LogClickHint();
}

void GameManager::OnClickUndo() {
    PressPowerUp(
        numUndo(), usedUndo, [this] { Undo(); }, &AdManager::undo);
}

// Sets the stock to five instead of adding five. Raising usedUndo means no second video is offered
// on this level once they are spent.
void GameManager::RewardUndo() {
    Tut().TurnOffSuggest(true);
    usedUndo = true;
    numUndo(kFirstUndoStock);
    UpdateUndo();
}

// Swapping with an empty vector gives back the storage too; clear() would keep the capacity.
void GameManager::ForgetMoves() {
    std::vector<MoveState>().swap(history);
}

// Takes back the latest move: a branch it completed is refilled first, then the moved birds fly to
// their old perches. Input stays blocked until release runs.
void GameManager::Undo() {
    // Nothing to take back: no block, no stock spent.
    if (history.empty()) return;
    UI().BlockInput(true);
    const MoveState record = history.back();
    Tut().TurnOffSuggest(true);
    TurnOffHighLightTempBirdChoose();
    ClearTemp();
    if (record.isFinish) {
        // Recorded top first; they come back bottom first, so the branch's list keeps the
        // order of its perches.
        const size_t count = std::min(record.lstBirdFinish.size(), record.fromFinish.size());
        // Counts down with an unsigned index: for four birds i is 3, 2, 1, 0, and for none the
        // body is skipped. A test of i >= 0 would never end.
        for (size_t i = count; i-- > 0;) {
            Bird* bird = record.lstBirdFinish[i];
            if (Stack* owner = OwnerStack(record.fromFinish[i]))
                owner->Seat(bird, record.fromFinish[i]);
            else
                bird->transform()->SetParent(record.fromFinish[i], true);
            Ref<Bird> back(bird);
            bird->Move(true, bird->posInit, [back] {
                if (Bird* b = back.get()) b->transform()->localScale({1, 1, 1});
            });
        }
    }
    Ref<GameManager> self(this);
    // Only the latest undo's birds lower the block: an earlier undo's bird whose way back is
    // cut short by this one reports its flight over at once, and must not let taps through
    // before this undo's first bird lands.
    const int undo = ++undoCount;
    auto release = [self, undo] {
        GameManager* gm = self.get();
        if (!gm || gm->undoCount != undo) return;
        gm->Log("------- UnBlock");
        UI().BlockInput(false);
    };
    Stack* target = record.to.empty() ? nullptr : OwnerStack(record.to.front());
    // The flight needs a known branch at both ends and at least one old perch for each moved bird.
    const bool flyBack = target && !record.lstBird.empty() && !record.from.empty() &&
                         OwnerStack(record.from.front()) &&
                         record.from.size() >= record.lstBird.size();
    if (flyBack)
        target->MoveBackBird(record.lstBird, record.to, record.from, release);
    else
        release();  // no bird returns, so no landing would lift the block

    // Spending the last undo, from 1 to 0, also sets usedUndo, so the button stays off while the
    // stock is empty, until InitLevel clears the flag. The record is popped before UpdateUndo
    // tests the history.
    numUndo(AddClamped(numUndo(), -1));
    history.pop_back();
    if (numUndo() <= 0) {
        Pressable(btnUndo.get(), false);
        usedUndo = true;
    }
    UpdateUndo();
}

// Index 0 keeps the button off. With stock, usedAddStack is ignored; without, it limits the advert
// to once a level.
void GameManager::UpdateAddStack() {
    if (txtNumAdd) txtNumAdd->text(std::to_string(numAddStack));
    const bool addLevel = indexLevel() != 0;
    if (numAddStack <= 0) {
        Show(imgAdsAdd.get(), true);
        Pressable(btnAddStack.get(), addLevel && !usedAddStack);
    } else {
        Show(imgAdsAdd.get(), false);
        Pressable(btnAddStack.get(), addLevel);
    }
}

void GameManager::OnClickAddStack() {
    PressPowerUp(
        numAddStack, usedAddStack, [this] { AddStack(); }, &AdManager::addStack);
}

// Only fills the stock; the branch opens on the player's next press.
void GameManager::RewardAddStack() {
    Tut().TurnOffSuggest(false);
    usedAddStack = true;
    numAddStack = 1;
    UpdateAddStack();
}

// Opens the first hidden branch, and returns before spending anything if there is none.
// UpdateAddStack has the last word on the button: going from 1 to 0 leaves it off because
// usedAddStack is set, going from 2 to 1 turns it on again.
void GameManager::AddStack() {
    Stack* spare = nullptr;
    for (Stack* s : lstStack)
        if (!s->gameObject()->activeSelf()) {
            spare = s;
            break;
        }
    if (!spare) return;
    Tut().TurnOffSuggest(false);
    spare->gameObject()->SetActive(true);
    Pressable(btnAddStack.get(), false);
    usedAddStack = true;
    numAddStack -= 1;
    UpdateAddStack();
    if (indexLevel() == 1) Tut().ShowTut();
}

// Comparing with the exact 64-bit sum shows whether the limit took effect: 2147483640 plus 10 is
// stored as 2147483647 with a warning.
void GameManager::PlusCoin(int value) {
    engine::IPreferenceStore& prefs = *engine().services().prefs;
    const int before = prefs.GetInt(kKeyCoin, 0);
    const int balance = AddClamped(before, value);
    if ((long long)balance != (long long)before + value)
        engine().services().log->Warning(
            "The coin balance " + std::to_string(before) + " plus " + std::to_string(value) +
            " is beyond what it can hold; it stays at " + std::to_string(balance));
    prefs.SetInt(kKeyCoin, balance);
    Log("add coin : " + std::to_string(balance));
}

void GameManager::OnClickX2Reward() {
    if (!UI().CheckInternetConnection()) return;
    Singleton<RandomReward>::Instance()->play = false;
    if (AdManager::instance) {
        AdManager::instance->rewardX2 = true;
        AdManager::instance->showRewardVideo();
    }
}

// The amount is read back from the offer's label, so that text must parse as a whole number. If it
// does not, 0 is paid and the remaining steps still run.
void GameManager::GetCoinX2Reward() {
    Pressable(btnX2Reward.get(), false);
    TurnOffAnimBtnX2Reward(false);
    int coinEarn = 0;
    RandomReward& offer = *Singleton<RandomReward>::Instance();
    if (!offer.txt || !CUtils::ParseWholeNumber(offer.txt->text(), coinEarn)) {
        engine().services().log->Warning("The reward label shows no amount; nothing paid");
        coinEarn = 0;
    }
    PlusCoin(coinEarn);
    engine::Transform* uiNode = UI().transform();
    TweenControl::GetInstance()->KillTween(uiNode, false);
    Ref<GameManager> self(this);
    TweenControl::GetInstance()->DelayCall(uiNode, 1.2f, [self, coinEarn] {
        GameManager* gm = self.get();
        if (!gm) return;
        UI().ActiveContinue(true);
        // The coins were credited before the delay, so the display starts below the balance: with
        // 50 earned and 500 stored it runs from 450 to 500.
        const int balance = gm->engine().services().prefs->GetInt(kKeyCoin, 0);
        Vec2 from{0, 0};
        if (gm->btnX2Reward) {
            const Vec3 p = gm->btnX2Reward->transform()->position();
            from = {p.x, p.y};
        }
        UI().CoinFly(from, AddClamped(balance, -(long long)coinEarn), balance);
    });
}

void GameManager::GetCoinWatchAds() {
    PlusCoin(_coinWatchAds);
    Ref<GameManager> self(this);
    TweenControl::GetInstance()->DelayCall(UI().transform(), 1.2f, [self] {
        GameManager* gm = self.get();
        if (!gm) return;
        const int balance = gm->engine().services().prefs->GetInt(kKeyCoin, 0);
        UI().CoinFly({0, 0}, AddClamped(balance, -(long long)gm->_coinWatchAds), balance);
    });
}

// The value is passed on as the enabled state, so false stops the effects and true starts them,
// whatever the name suggests.
void GameManager::TurnOffAnimBtnX2Reward(bool value) {
    if (imgAnimBtnX2Reward) imgAnimBtnX2Reward->enabled(value);
    if (imgLightBtnX2Reward) imgLightBtnX2Reward->enabled(value);
    if (animBtnX2Reward) animBtnX2Reward->enabled(value);
}

}  // namespace game
