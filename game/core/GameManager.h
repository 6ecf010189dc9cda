// The controller of the board and of the level in play: the branches, the
// pool of birds, the level's data, the selection, the move history and the
// power-up stocks. Every way into a level goes through InitLevel: the game
// start, restart, the developer's level jump and the step to the next level.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/core/Bird.h"
#include "game/core/LevelData.h"
#include "game/core/ModePlay.h"
#include "game/core/MoveState.h"
#include "game/core/Singleton.h"
#include "game/core/Stack.h"
#include "game/services/StoredKeys.h"

namespace game {

class AdManager;

class GameManager final : public Singleton<GameManager> {
public:
    using ModePlay = game::ModePlay;

    // Preference keys owned here.
    static constexpr const char* kKeyLevel = keys::kLevel;
    static constexpr const char* kKeyNumUndo = keys::kNumUndo;
    static constexpr const char* kKeyCoin = keys::kCoin;
    static constexpr const char* kKeyRated = keys::kRated;
    static constexpr const char* kKeyFirstBackground = keys::kItems[5];
    static constexpr const char* kKeyFirstStack = keys::kItems[6];
    // The keys that hold the player's progress: a store holding none of them
    // holds nothing of a player who has started.
    static std::vector<std::string> ProgressKeys() { return {kKeyLevel, kKeyCoin, kKeyNumUndo}; }
    static constexpr int kFirstUndoStock = 5;
    static constexpr int kLastCheatLevel = 300;
    // Boards of up to nine branches spread their rows this much further apart.
    static constexpr float kSmallBoardExtraSpace = 70.0f;
    static constexpr float kStartDelay = 1.0f;
    static constexpr float kWinDelay = 2.0f;
    // The highest level index the game counts to: the level shown (index + 1) must fit an int.
    static constexpr int kMaxLevelIndex = 2147483646;

    // a + b held at the ends of the int range (both are int values): an edited or damaged store
    // can hold any int, and the balance and the undo stock never wrap around.
    static int AddClamped(long long a, long long b);
    // The level number the player sees for a level index (index + 1), without overflow for
    // any int a store can hold.
    static long long LevelNumber(int index) { return (long long)index + 1; }

    void Awake() override;
    void Start() override;
    void Update() override;

    // --- properties ---
    int MaxBird() const { return maxBird; }
    Bird* BirdTemplate() const { return birdTemplate.get(); }
    bool Choosed() const { return choosed; }
    void Choosed(bool value) { choosed = value; }
    Stack* LastStack() const { return lastStack.get(); }
    void LastStack(Stack* value) { lastStack = value; }
    const std::vector<Bird*>& PoolBird() const { return poolBird; }
    const std::vector<Stack*>& LstStack() const { return lstStack; }
    bool finish() const { return _finish; }
    void finish(bool value) { _finish = value; }
    bool pause() const { return _pause; }
    void pause(bool value) { _pause = value; }
    bool loadDone() const { return _loadDone; }
    void loadDone(bool value) { _loadDone = value; }
    bool watchX2Reward() const { return _watchX2Reward; }
    void watchX2Reward(bool value) { _watchX2Reward = value; }
    int coinReward() const { return _coinReward; }
    int coinWatchAds() const { return _coinWatchAds; }
    // Stored under "level" and "numUndo": every read reads the store, every write writes it.
    int indexLevel() const;
    void indexLevel(int value);
    int numUndo() const;
    void numUndo(int value);
    const LevelData& currentLevel() const { return levelData; }
    float columnSpacing() const { return spaceY; }

    // --- level setup (start-up, restart, developer jump, next level) ---
    void InitLevel(int level);
    void OnResetLevel();
    void CheatLevel();
    void InteractableLstStack(bool value);
    void InteractableStack(int index);
    void CheckFogLstStack();

    // --- selection ---
    void ClearTemp();
    void TurnOffHighLightTempBirdChoose();

    // --- completion and the win ---
    bool CheckWin();
    bool CheckMoveFinish() const;
    void LockWhenFinish(bool value);
    void NextLevel(bool isSkip);
    void OnClickSkipLevel();

    // --- undo ---
    // Drops the level's move records and their room: a level set up anew has
    // nothing to take back, and neither has a won one, so the records of the
    // longest level played so far are not kept for the rest of the game.
    void ForgetMoves();
    void OnClickUndo();
    void RewardUndo();
    void UpdateUndo();

    // --- extra branch ---
    void OnClickAddStack();
    void RewardAddStack();

    // A power-up's press (undo, extra branch, remove fog): from its stock, else once a level
    // through a rewarded video (free while the hint adverts are off) that flags what it pays for.
    void PressPowerUp(int stock, bool used, const std::function<void()>& use,
                      bool AdManager::*reward);

    // --- coins ---
    void PlusCoin(int value);
    void OnClickX2Reward();
    void GetCoinX2Reward();
    void GetCoinWatchAds();
    void TurnOffAnimBtnX2Reward(bool value);

    // --- scene content and state, in declaration order ---
    ModePlay modePlay = ModePlay::Classic;
    engine::Ref<engine::GameObject> loading;
    int maxBird = 4;
    engine::Ref<Bird> birdTemplate;
    bool choosed = false;
    engine::Ref<Stack> lastStack;
    std::vector<Bird*> tempBirdChoose;
    engine::Ref<Stack> boxPoolBird;
    std::vector<Bird*> poolBird;
    std::vector<Stack*> lstStack;
    int numAddStack = 0;
    engine::Ref<engine::Text> txtNumUndo, txtNumAdd;
    engine::Ref<engine::Image> imgAdsUndo, imgAdsAdd;
    std::vector<MoveState> history;
    engine::Ref<engine::Button> btnAddStack, btnUndo, btnReset;
    bool usedUndo = false, usedAddStack = false;
    engine::Ref<engine::Button> btnX2Reward;
    engine::Ref<engine::Image> imgAnimBtnX2Reward, imgLightBtnX2Reward;
    engine::Ref<engine::Animator> animBtnX2Reward;
    bool rewardSkip = false;
    int _coinReward = 0;
    int _coinWatchAds = 0;
    bool _adsSkip = false;
    bool _adsHint = false;
    float distanceBirdStand = 0;
    engine::Ref<engine::GridLayoutGroup> boxRight, boxLeft;
    engine::Ref<engine::InputField> txtLevelCheat;
    int countMove = 0;

private:
    void InitPoolBird();
    // Reads the level file for `level`; a missing or unusable file is logged
    // and replaced by the generated level for that index.
    LevelData LoadLevel(int level) const;
    void Undo();
    void AddStack();
    void UpdateAddStack();
    void WinStep();
    void Log(const std::string& line) const;

    bool _finish = false;
    bool _pause = false;
    bool _loadDone = false;
    LevelData levelData;
    bool _watchX2Reward = false;
    float spaceY = 0;
    // Undos taken so far; each undo's release knows its own number.
    int undoCount = 0;
};

}  // namespace game
