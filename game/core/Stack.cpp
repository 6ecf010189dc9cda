/*
 * Turns taps on a branch into a selection, a move or a completed branch whose birds fly away. The
 * selection is shared through GameManager: one tap stores the run and its branch there, and the
 * next tap reads them back. A move changes the bird lists and perches at once and leaves just the
 * flight to be animated, so landing callbacks find the board already updated. A completion is
 * counted at the move, starts its fly-away shortly after a landing and can release the buttons
 * when its timer ends. Delayed callbacks hold Refs and check them, since the branch or bird may be
 * gone by then.
 */
#include "game/core/Stack.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/anim/TweenControl.h"
#include "game/art/SoundNames.h"
#include "game/core/Bird.h"
#include "game/core/GameManager.h"
#include "game/modes/Tutorial.h"
#include "game/services/SoundController.h"

namespace game {

using engine::Ref;
using engine::Transform;
using engine::Vec3;

namespace {

GameManager& Manager() {
    return *Singleton<GameManager>::Instance();
}

bool Contains(const std::vector<Bird*>& list, const Bird* bird) {
    return std::find(list.begin(), list.end(), bird) != list.end();
}

void Erase(std::vector<Bird*>& list, const Bird* bird) {
    auto it = std::find(list.begin(), list.end(), bird);
    if (it != list.end()) list.erase(it);
}

// The selection sound of a bird type: some types share a note.
std::string SelectionSound(int type) {
    if (type == 0 || type == 6) return "0";
    if (type == 5 || type == 8) return "5";
    return std::to_string(type);
}

Vec3 WorldOf(const Bird* bird) {
    return bird->transform()->position();
}

}  // namespace

// Null for a null perch or one without a parent. MoveBackBird() takes a null branch to return to
// as nothing to take back.
Stack* OwnerStack(Transform* perch) {
    if (!perch || !perch->parent()) return nullptr;
    return perch->parent()->gameObject()->GetComponent<Stack>();
}

void Stack::Awake() {
    lstSlot.clear();
    // Child order becomes perch order, bottom first, and lastSlotEmpty() relies on that to fill a
    // branch from the bottom. The list is emptied first, so a repeated call does not double the
    // perches.
    for (int i = 0; i < transform()->childCount(); ++i) lstSlot.push_back(transform()->GetChild(i));
    // A branch first played in a late level seats its birds in room made now.
    lstCurBird.reserve(lstSlot.size());
    for (Transform* perch : lstSlot) perch->gameObject()->ReserveChildren(1);
    btn = gameObject()->GetComponent<engine::Button>();
    img = gameObject()->GetComponent<engine::Image>();
}

void Stack::AddBird(Bird* bird) {
    lstCurBird.push_back(bird);
}

void Stack::ClearBird() {
    lstCurBird.clear();
}

Bird* Stack::lastBird() const {
    return lstCurBird.empty() ? nullptr : lstCurBird.back();
}

// Walks down from the top and stops at the first other type: 3, 5, 5 from the bottom gives both
// 5s, the top one first. With isChoose it also records this branch in GameManager, where the next
// tap finds it as the source.
std::vector<Bird*> Stack::lstLastBird(bool isChoose) {
    Bird* top = lastBird();
    if (!top) return {};
    std::vector<Bird*> run{top};
    if (isChoose) {
        Manager().LastStack(this);
        top->SetHighLight(true);
    }
    for (int i = int(lstCurBird.size()) - 2; i >= 0; --i) {
        Bird* bird = lstCurBird[size_t(i)];
        if (bird->type() != top->type()) break;
        // A covered bird of the run's type is passed over; the walk goes on below it.
        if (bird->Fog() && bird->Fog()->activeSelf()) continue;
        run.push_back(bird);
        if (isChoose) bird->SetHighLight(true);
    }
    return run;
}

void Stack::OnClickStack() {
    Singleton<Tutorial>::Instance()->ShowTut();
    GameManager& gm = Manager();
    if (gm.Choosed()) {
        const std::vector<Bird*> run = gm.tempBirdChoose;
        Stack* source = gm.LastStack();
        gm.TurnOffHighLightTempBirdChoose();
        if (source == this) {
            gm.ClearTemp();
            return;
        }
        Bird* top = lastBird();
        // An empty branch has no top bird and takes any run; otherwise there must be room and the
        // types must match. A run of 3s tapped onto a branch that ends in a 5 is not moved, and
        // this branch is tried for a pick-up instead.
        const bool full = int(lstCurBird.size()) >= gm.MaxBird();
        const bool otherType = top && !run.empty() && top->type() != run.front()->type();
        if (full || otherType) {
            // The selection moves to this branch.
            gm.Choosed(false);
            // With Choosed now false, this second pass goes to the pick-up part below instead of
            // coming back here.
            OnClickStack();
            return;
        }
        MoveBird(run, source, this, nullptr);
        return;
    }
    if (moving || lstCurBird.empty()) return;
    // A completed branch whose birds are about to leave is not the player's to pick up: they
    // would be flown off from wherever the pick-up took them.
    if (moveFinish && CheckDone()) return;
    gm.Choosed(true);
    gm.tempBirdChoose = lstLastBird(true);
    Singleton<SoundController>::Instance()->PlaySound(SelectionSound(lastBird()->type()));
}

// Searches from the bottom up. A perch counts as free even while a departing bird is still its
// child, because MoveFinish() empties lstCurBird at once but takes each bird off its perch 0.5 to
// 0.8 seconds later.
Transform* Stack::lastSlotEmpty() const {
    for (Transform* slot : lstSlot) {
        bool taken = false;
        for (int c = 0; c < slot->childCount() && !taken; ++c) {
            const Bird* b = slot->GetChild(c)->gameObject()->GetComponent<Bird>();
            // A bird of a completed branch that has not yet left keeps its perch
            // only until it flies; it no longer belongs to the branch.
            taken = !b || Contains(lstCurBird, b);
        }
        if (!taken) return slot;
    }
    return nullptr;
}

// With neither a free perch nor a fallback the bird would be given a null parent, so MoveBird(),
// which passes no fallback, checks the count against MaxBird() first.
Transform* Stack::Seat(Bird* bird, Transform* fallback) {
    Transform* perch = lastSlotEmpty();
    if (!perch) perch = fallback;
    bird->transform()->SetParent(perch, true);
    lstCurBird.push_back(bird);
    return perch;
}

// Unlike lastSlotEmpty(), this searches from the top down and wants a perch without children, so
// one with a departing bird still counts as occupied.
Transform* Stack::FisrtSlotEmpty() const {
    for (auto it = lstSlot.rbegin(); it != lstSlot.rend(); ++it)
        if ((*it)->childCount() == 0) return *it;
    return nullptr;
}

void Stack::MoveBird(std::vector<Bird*> lstBird, Stack* from, Stack* target, Callback callback) {
    (void)target;  // the move always lands on this branch, the one tapped
    GameManager& gm = Manager();
    moving = true;
    std::vector<Bird*> moved;
    std::vector<Transform*> left, reached;
    Ref<Stack> self(this);
    for (size_t i = 0; i < lstBird.size(); ++i) {
        // Once this branch is full the rest of the run stays where it was. With MaxBird() at 4,
        // three birds here and a run of two, just the top bird moves. Seat() adds to the list, so
        // the count is current on each pass.
        if (int(lstCurBird.size()) >= gm.MaxBird()) continue;
        Bird* r = lstBird[i];
        moved.push_back(r);
        left.push_back(r->transform()->parent());
        if (from) Erase(from->lstCurBird, r);
        reached.push_back(Seat(r, nullptr));
        // The selected branch has just lost a bird, so its new top bird has to be uncovered.
        if (Stack* last = gm.LastStack()) last->SetFogLstBird();
        const Vec3 p = WorldOf(r);
        r->Move(false, {p.x, p.y}, [self, i, callback] {
            Stack* t = self.get();
            if (!t) return;
            // Holds while a counted completion still waits for its fly-away. Several birds landing
            // can each schedule the call below; the first MoveFinish() empties the list, and the
            // later ones return early.
            if (t->finishWaiting > 0 && t->CheckDone()) {
                TweenControl::GetInstance()->DelayCall(t->transform(), kFinishDelay, [self] {
                    Stack* s = self.get();
                    if (!s) return;
                    Singleton<SoundController>::Instance()->PlaySound(sounds::kRightAnswer);
                    s->engine().services().log->Info("rightanswer");
                    s->MoveFinish();
                });
            }
            if (i == 0) t->Shake();
            t->moving = false;
            if (callback) callback();
        });
    }
    MoveState record;
    record.lstBird = moved;
    record.from = left;
    record.to = reached;
    record.isFinish = CheckDone();
    // The record must be in the history before AddHistoryFinish() runs below, because that call
    // fills in the last entry.
    gm.history.push_back(std::move(record));
    gm.UpdateUndo();
    gm.countMove += 1;
    const int level = gm.indexLevel();
    if (level >= 2 && level != 4) {
        Tutorial& tut = *Singleton<Tutorial>::Instance();
        tut.ShowSuggestUndo();
        if (gm.countMove > 2) tut.ShowSuggestAdd();
    }
    if (CheckDone()) {
        AddHistoryFinish();
        gm.LockWhenFinish(true);
        moveFinish = true;
        // Hands the completion over to the landing callback above, which starts the fly-away only
        // while this count is above zero.
        ++finishWaiting;
    }
    // Cleared last, because the loop above asks the manager for LastStack() after each bird.
    gm.ClearTemp();
}

// Takes a move back: `from` names the perches the birds stand on now, and `target` the ones they
// left, matched by index with lstBird.
void Stack::MoveBackBird(std::vector<Bird*> lstBird, std::vector<Transform*> from,
                         std::vector<Transform*> target, Callback callback) {
    GameManager& gm = Manager();
    Stack* owner = from.empty() ? nullptr : OwnerStack(from.front());
    Stack* source = target.empty() ? nullptr : OwnerStack(target.front());
    // A record without birds or perches to return to takes nothing back, and leaves the branch
    // free to be picked up.
    if (lstBird.empty() || !source || target.size() < lstBird.size()) {
        gm.ClearTemp();
        return;
    }
    moving = true;
    // In a fog level the returning run covers the bird it lands on.
    if (!source->lstCurBird.empty()) source->lstCurBird.back()->ActiveFog(true);
    for (Bird* b : lstBird)
        if (owner) Erase(owner->lstCurBird, b);
    Ref<Stack> self(this);
    Ref<Stack> back(source);
    // The run is recorded top first; it goes back bottom first, so that the list keeps the
    // order of the perches and every later move takes the top bird from the top perch.
    for (size_t i = lstBird.size(); i-- > 0;) {
        Bird* b = lstBird[i];
        // The recorded perch is just the fallback. Seat() prefers the lowest free perch, which
        // keeps the branch without gaps.
        source->Seat(b, target[i]);
        const Vec3 p = WorldOf(b);
        b->Move(false, {p.x, p.y}, [self, back, i, callback] {
            if (i == 0)
                if (Stack* s = back.get()) s->Shake();
            if (Stack* t = self.get()) t->moving = false;
            if (callback) callback();
        });
    }
    gm.ClearTemp();
}

// Mixed is judged against the bottom bird. With 1, 1, 2 from the bottom, all are covered and then
// the 2 is uncovered. Once the 2 has left, 1, 1 is not mixed: the new top is uncovered and the
// lower 1 keeps its cover.
void Stack::SetFogLstBird() {
    if (lstCurBird.empty()) return;
    const int bottom = lstCurBird.front()->type();
    const bool mixed = std::any_of(lstCurBird.begin(), lstCurBird.end(),
                                   [bottom](const Bird* b) { return b->type() != bottom; });
    if (mixed)
        for (Bird* b : lstCurBird) b->ActiveFog(true);
    lstCurBird.back()->ActiveFog(false);
}

void Stack::TurnOffFogLstLastBird() {
    // Passing false keeps this lookup from changing the selection or the highlights.
    lst = lstLastBird(false);
    for (Bird* b : lst) b->ActiveFog(false);
}

void Stack::Shake() {
    const float angle = gameObject()->CompareTag(kTagLeft) ? -kShakeAngle : kShakeAngle;
    Ref<Stack> self(this);
    // Swings out for 0.2 seconds; the completion callback then swings the branch back to zero for
    // another 0.2.
    TweenControl::GetInstance()->LocalRotateFast(
        transform(), Vec3{0, 0, angle}, kShakeTime,
        [self] {
            if (Stack* s = self.get())
                TweenControl::GetInstance()->LocalRotateFast(
                    s->transform(), Vec3{0, 0, 0}, kShakeTime, nullptr, EaseType::Linear, 0);
        },
        EaseType::Linear, 0);
}

// In fog mode a full branch of equal birds is still not done while one of them is covered. In
// classic mode covers are ignored.
bool Stack::CheckDone() const {
    const Bird* top = lastBird();
    if (!top) return false;
    if (int(lstCurBird.size()) != Manager().MaxBird()) return false;
    const bool fog = Manager().modePlay == ModePlay::Fog;
    for (const Bird* b : lstCurBird) {
        if (fog && b->Fog() && b->Fog()->activeSelf()) return false;
        if (b->type() != top->type()) return false;
    }
    return true;
}

// Records the birds that sat here before the move: when two birds land on two, the lower two are
// listed. Their perches must be read now, before MoveFinish() sends the birds to the pool.
void Stack::AddHistoryFinish() {
    GameManager& gm = Manager();
    if (lstCurBird.size() < 4 || gm.history.empty()) return;
    MoveState& record = gm.history.back();
    record.lstBirdFinish.clear();
    record.fromFinish.clear();
    record.toFinish.clear();
    Transform* pool = gm.boxPoolBird ? gm.boxPoolBird->transform() : nullptr;
    for (int i = int(lstCurBird.size()) - 1; i >= 0; --i) {
        Bird* bird = lstCurBird[size_t(i)];
        if (Contains(record.lstBird, bird)) continue;
        record.lstBirdFinish.push_back(bird);
        record.fromFinish.push_back(bird->transform()->parent());
        record.toFinish.push_back(pool);
    }
}

void Stack::MoveFinish() {
    // Only a completion made by a move flies away, once: a later call finds it started.
    if (lstCurBird.size() <= 3 || finishWaiting <= 0) return;
    // One completion passes from waiting to flying, so the sum stays the same and EndMoveFinish()
    // cannot take the branch for idle in between.
    --finishWaiting;
    ++finishFlying;
    GameManager& gm = Manager();
    engine::IRandom& random = *engine().services().random;
    // Counting down keeps the remaining indices valid while birds are erased. The list is empty
    // after the loop, so the branch can take new birds while the old ones still wait out their
    // delays.
    for (int i = int(lstCurBird.size()) - 1; i >= 0; --i) {
        Bird* bird = lstCurBird[size_t(i)];
        lstCurBird.erase(lstCurBird.begin() + i);
        const float delay = random.RangeFloat(kLeaveDelayMin, kLeaveDelayMax);
        Ref<Bird> leaving(bird);
        TweenControl::GetInstance()->DelayCall(transform(), delay, [leaving] {
            Bird* b = leaving.get();
            if (!b) return;
            GameManager& m = Manager();
            if (m.boxPoolBird) b->transform()->SetParent(m.boxPoolBird->transform(), true);
            if (b->fx_finish) b->fx_finish->SetActive(true);
            // Read after the change of parent, so the position is relative to the pool when there
            // is one.
            const Vec3 local = b->transform()->localPosition();
            b->Move(true, {local.x, local.y}, [leaving] {
                if (Bird* lb = leaving.get())
                    if (lb->fx_finish) lb->fx_finish->SetActive(false);
            });
            m.CheckWin();
        });
    }
    (void)gm;
    Ref<Stack> self(this);
    TweenControl::GetInstance()->DelayCall(transform(), kFinishLockTime, [self] {
        if (Stack* s = self.get()) s->EndMoveFinish();
    });
}

// The counters must be reset with the flags: a leftover finishWaiting would keep moveFinish set
// when a later fly-away ends.
void Stack::ResetForLevel() {
    moveFinish = false;
    moving = false;
    finishWaiting = 0;
    finishFlying = 0;
}

void Stack::EndMoveFinish() {
    // Each fly-away has its own 2.5-second timer. If a second one started meanwhile, the count
    // drops from 2 to 1 here, and the branch stays locked until the second timer ends.
    if (finishFlying > 0) --finishFlying;
    // A later completion of this branch is still to fly away, or its birds are still leaving.
    moveFinish = finishWaiting > 0 || finishFlying > 0;
    if (moveFinish) return;
    GameManager& gm = Manager();
    // A true answer ends the call with the buttons still locked and this branch's fog unchanged.
    if (gm.CheckMoveFinish()) return;
    SetFogLstBird();
    gm.LockWhenFinish(false);
}

}  // namespace game
