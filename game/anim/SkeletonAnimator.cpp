/*
 * Routes the animation state's start and complete signals to callbacks looked up by animation
 * name. Create attaches one set of listeners to the view's state, and these find the stored entry
 * when a signal arrives, so playing another animation needs no new listeners. The SetAnimation
 * overloads only change the track and the entry. addEvent is the guard shared by Create,
 * LateUpdate and SetSkeletonDataAsset, so that one state does not get the listeners twice.
 */
#include "game/anim/SkeletonAnimator.h"

#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/util/Debug.h"

namespace game {

using engine::SkeletonGraphic;

// stored_, onEventAction and both flags are left out and take their defaults. Copying addEvent as
// true would make Create return early and leave the copy without listeners.
SkeletonAnimator::SkeletonAnimator(const SkeletonAnimator& other)
    : ComponentOf(other), ske(other.ske), _rect(other._rect) {}

// The copy constructor took over the original's references; here they are exchanged for what the
// clone map gives for them.
void SkeletonAnimator::OnCloned(const engine::CloneMap& map) {
    ske = map.Map(ske);
    _rect = map.Map(_rect);
}

void SkeletonAnimator::Awake() {
    Create();
}

// The result is kept in ske, so the search through the node and its children is repeated only
// while ske is empty.
SkeletonGraphic* SkeletonAnimator::thisSkeletonControl() {
    if (!ske) ske = gameObject()->GetComponent<SkeletonGraphic>();
    if (!ske) ske = gameObject()->GetComponentInChildren<SkeletonGraphic>(true);
    return ske.get();
}

engine::Transform* SkeletonAnimator::thisRect() {
    if (!_rect) _rect = transform();
    return _rect.get();
}

void SkeletonAnimator::Create() {
    // Without a view no retry is scheduled either; the retry is only for a view whose state is not
    // there yet.
    if (!thisSkeletonControl() || addEvent) return;
    if (AttachListeners()) return;
    // The view has no animation state yet: try once more when this frame ends.
    retryPending_ = true;
}

void SkeletonAnimator::LateUpdate() {
    if (!retryPending_) return;
    // Cleared before the attempt, so each failed Create leads to one retry and at most one log
    // line.
    retryPending_ = false;
    // Attached meanwhile (new skeleton data): attaching again would run every
    // callback twice.
    if (addEvent) return;
    if (!AttachListeners()) Debug::Log("add fail!!");
}

// The pointer goes into stored_ and is valid only until Store adds an entry that makes the vector
// grow.
const SkeletonAnimator::Stored* SkeletonAnimator::Find(const std::string& name) const {
    for (const Stored& s : stored_)
        if (s.name == name) return &s;
    return nullptr;
}

const SkeletonAnimator::Callback* SkeletonAnimator::endCallback(const std::string& name) const {
    const Stored* s = Find(name);
    return s ? &s->complete : nullptr;
}

const SkeletonAnimator::Callback* SkeletonAnimator::startCallback(const std::string& name) const {
    const Stored* s = Find(name);
    return s ? &s->start : nullptr;
}

// `which` selects the start or the completion callback of the entry. An unknown name or an empty
// callback does nothing.
void SkeletonAnimator::Run(const std::string& name, Callback Stored::*which) const {
    const Stored* s = Find(name);
    if (!s || !(s->*which)) return;
    // A copy: the callback may replace its own entry while it runs.
    const Callback callback = s->*which;
    callback();
}

bool SkeletonAnimator::AttachListeners() {
    SkeletonGraphic* view = thisSkeletonControl();
    engine::AnimationState* state = view ? view->animationState() : nullptr;
    // addEvent is still false on this path, so a later attempt can attach.
    if (!state) return false;
    // Every name the skeleton can play gets its room now, not in the level
    // where the bird first plays it.
    stored_.reserve(state->data().animations().size());
    // The listeners capture a Ref instead of `this` and test it on each signal, because the state
    // may still signal when the animator is gone.
    const engine::Ref<SkeletonAnimator> self(this);
    state->complete().AddListener([self](const engine::TrackEntry& entry) {
        if (SkeletonAnimator* a = self.get()) a->Run(entry.animationName(), &Stored::complete);
    });
    state->start().AddListener([self](const engine::TrackEntry& entry) {
        if (SkeletonAnimator* a = self.get()) a->Run(entry.animationName(), &Stored::start);
    });
    state->event().AddListener([self](const engine::TrackEntry&, const engine::EventData& e) {
        SkeletonAnimator* a = self.get();
        if (!a || !a->onEventAction) return;
        // Copied for the same reason as in Run: the handler may assign onEventAction while it
        // runs.
        const EventAction action = a->onEventAction;
        action(e);
    });
    addEvent = true;
    return true;
}

// A known name is overwritten in place, so the list grows only with a name not stored before.
void SkeletonAnimator::Store(const std::string& animationName, Callback complete, Callback start) {
    for (Stored& s : stored_)
        if (s.name == animationName) {
            s.complete = std::move(complete);
            s.start = std::move(start);
            return;
        }
    stored_.push_back({animationName, std::move(complete), std::move(start)});
}

void SkeletonAnimator::SetAnimation(const std::string& animationName, bool loop,
                                    Callback completeAnimation, Callback startAnimation) {
    SkeletonGraphic* view = thisSkeletonControl();
    engine::AnimationState* state = view ? view->animationState() : nullptr;
    if (!state) {
        Debug::Log("null skeleton");
        return;
    }
    state->SetAnimation(0, animationName, loop);
    Store(animationName, std::move(completeAnimation), std::move(startAnimation));
}

// The callers have already checked view, skeleton and state; they are used here without a test.
// The order counts: the setup pose comes first, Apply lays the current animation over it, and the
// world transforms are computed from the result.
void SkeletonAnimator::ApplySkin(const std::string& skinName) {
    SkeletonGraphic* view = thisSkeletonControl();
    engine::Skeleton* skeleton = view ? view->skeleton() : nullptr;
    engine::AnimationState* state = view ? view->animationState() : nullptr;
    skeleton->SetSkin(skinName);
    skeleton->SetSlotsToSetupPose();
    state->Apply(*skeleton);
    skeleton->UpdateWorldTransform();
}

void SkeletonAnimator::SetAnimation(const std::string& skinName, const std::string& animationName,
                                    bool loop, Callback completeAnimation, Callback startAnimation,
                                    bool /*removeCallBack*/) {
    SkeletonGraphic* view = thisSkeletonControl();
    if (!view || !view->skeleton() || !view->animationState()) {
        // Without a view there is nothing to play on; say so instead of failing.
        Debug::Log("null skeleton");
        return;
    }
    // The skin is applied while track 0 still holds the former animation; the new one replaces it
    // on the next line.
    ApplySkin(skinName);
    view->animationState()->SetAnimation(0, animationName, loop);
    Store(animationName, std::move(completeAnimation), std::move(startAnimation));
}

void SkeletonAnimator::ChangeSkin(const std::string& skinName) {
    SkeletonGraphic* view = thisSkeletonControl();
    if (!view || !view->skeleton() || !view->animationState()) {
        Debug::Log("null skeleton");
        return;
    }
    ApplySkin(skinName);
}

void SkeletonAnimator::SetSkin(const std::string& skinName) {
    ChangeSkin(skinName);
}

void SkeletonAnimator::SetSkeletonDataAsset(std::shared_ptr<const engine::SkeletonData> asset) {
    SkeletonGraphic* view = thisSkeletonControl();
    if (!view) {
        Debug::Log("null skeleton");
        return;
    }
    view->skeletonDataAsset(std::move(asset));
    view->Initialize(true);
    // The listeners belonged to the state before the rebuild. With the flag cleared Create
    // attaches to the new one, while stored_ is kept, so callbacks still answer to animations of
    // the same name.
    addEvent = false;
    Create();
}

void SkeletonAnimator::RemoveCallBack(const std::string& /*anim*/, const Callback& /*callBack*/) {
    // Which removal is meant (this callback only, or the whole entry) is not
    // settled and nothing calls it, so the stored callbacks stay as they are.
}

}  // namespace game
