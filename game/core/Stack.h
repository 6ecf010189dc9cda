// One branch of the board: four perches (its child nodes, bottom first), the
// birds on them, and the button that covers it. A tap selects the run of
// same-type birds at the open end or flies the selected run here; a branch
// that then holds four birds of one type completes and its birds fly off.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
class Button;
class Image;
}  // namespace engine

namespace game {

class Bird;

class Stack final : public engine::ComponentOf<Stack> {
public:
    using Callback = std::function<void()>;

    // The wobble when the first bird of a move lands: left column one way, right the other.
    static constexpr float kShakeAngle = 5.0f;
    static constexpr float kShakeTime = 0.2f;
    static constexpr const char* kTagLeft = "stack_left";
    // From a landing on a complete branch to the start of its fly-away.
    static constexpr float kFinishDelay = 0.2f;
    // Each bird leaves after its own delay in this range.
    static constexpr float kLeaveDelayMin = 0.5f;
    static constexpr float kLeaveDelayMax = 0.8f;
    // From the start of a fly-away to the unlocking of the buttons.
    static constexpr float kFinishLockTime = 2.5f;

    const char* typeName() const override { return "Stack"; }

    void Awake() override;

    const std::vector<engine::Transform*>& LstSlot() const { return lstSlot; }
    bool isMoving() const { return moving; }

    void AddBird(Bird* bird);
    void ClearBird();
    void OnClickStack();
    engine::Transform* lastSlotEmpty() const;
    engine::Transform* FisrtSlotEmpty() const;
    // Puts `bird` on the lowest free perch (else on `fallback`) and appends it to the list, so
    // that a branch's birds always stand on its lowest perches in list order.
    engine::Transform* Seat(Bird* bird, engine::Transform* fallback);
    void MoveBird(std::vector<Bird*> lstBird, Stack* from, Stack* target, Callback callback);
    void MoveBackBird(std::vector<Bird*> lstBird, std::vector<engine::Transform*> from,
                      std::vector<engine::Transform*> target, Callback callback);
    void SetFogLstBird();
    void TurnOffFogLstLastBird();
    void Shake();
    bool CheckDone() const;
    void MoveFinish();
    // Leaving the level: the fly-aways' pending ends are dropped with the branch's timed calls,
    // and no bird of the old level is on its way here any more.
    void ResetForLevel();

    int index = 0;
    std::vector<Bird*> lstCurBird;
    engine::Ref<engine::Button> btn;
    bool moveFinish = false;
    engine::Ref<engine::Image> img;

private:
    Bird* lastBird() const;
    // The run at the open end, top bird first; with isChoose it is also selected.
    std::vector<Bird*> lstLastBird(bool isChoose);
    void AddHistoryFinish();
    void EndMoveFinish();

    std::vector<engine::Transform*> lstSlot;
    bool moving = false;
    std::vector<Bird*> lst;
    // Completions counted at the move that made them, whose fly-away has not started yet,
    // and fly-aways started and not yet ended: the branch stays moveFinish (and the buttons
    // locked) until both are none, however far apart two completions of it come.
    int finishWaiting = 0;
    int finishFlying = 0;
};

// The branch whose perch is `perch` (a perch's parent node carries the Stack).
Stack* OwnerStack(engine::Transform* perch);

}  // namespace game
