// The bird's name-based handle on its skeleton animation: play an animation
// on track 0 (optionally switching the skin first) and be told when it
// starts or completes. Callbacks are stored per animation name, one start
// and one completion callback each; they stay after firing until the next
// SetAnimation of the same name replaces them (an absent callback replaces
// too). A looping animation runs its completion callback once per loop.
// Room for one entry per animation of the skeleton is made when the listeners
// attach, so a pooled bird that plays its animations for the first time in a
// late level stores their callbacks without allocating.
//
// The listeners are attached to the view's animation state on creation; if
// the state does not exist yet, once more at the end of the first frame
// ("add fail!!" in the log if it still does not).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonGraphic.h"

namespace engine {
class Transform;
}

namespace game {

class SkeletonAnimator final : public engine::ComponentOf<SkeletonAnimator> {
public:
    using Callback = std::function<void()>;
    using EventAction = std::function<void(const engine::EventData&)>;

    SkeletonAnimator() = default;
    // A copy keeps its settings (the view it drives, remapped by the clone)
    // but starts with no callbacks and no listeners of its own yet.
    SkeletonAnimator(const SkeletonAnimator& other);

    const char* typeName() const override { return "SkeletonAnimator"; }

    void Awake() override;
    void LateUpdate() override;
    void OnCloned(const engine::CloneMap& map) override;

    // The skeleton view driven: `ske`, else the first found on this node or
    // its children (then kept in `ske`); null when there is none.
    engine::SkeletonGraphic* thisSkeletonControl();
    // This node's UI rectangle.
    engine::Transform* thisRect();

    // Plays `animationName` on track 0, replacing what it played, and stores
    // the callbacks under that name. Without a view or state: "null skeleton".
    void SetAnimation(const std::string& animationName, bool loop,
                      Callback completeAnimation = nullptr, Callback startAnimation = nullptr);
    // Wears `skinName` (slots to the setup pose, state applied once), then
    // plays as above. `removeCallBack` has no effect.
    void SetAnimation(const std::string& skinName, const std::string& animationName, bool loop,
                      Callback completeAnimation, Callback startAnimation, bool removeCallBack);
    // Wears the skin, slots to the setup pose, state applied once; track 0 goes on.
    void ChangeSkin(const std::string& skinName);
    void SetSkin(const std::string& skinName);
    // New skeleton data for the view: it is rebuilt and the listeners attached anew.
    void SetSkeletonDataAsset(std::shared_ptr<const engine::SkeletonData> asset);
    // Leaves both maps unchanged.
    void RemoveCallBack(const std::string& anim, const Callback& callBack);

    // Receives every user event the animations raise.
    EventAction onEventAction;
    engine::Ref<engine::SkeletonGraphic> ske;

    // The completion / start callback stored under `name` (empty when the
    // last SetAnimation of that name gave none), or null when the name has
    // no entry.
    const Callback* endCallback(const std::string& name) const;
    const Callback* startCallback(const std::string& name) const;
    // Names with stored callbacks.
    std::size_t storedNames() const { return stored_.size(); }
    // Entries the storage holds without growing.
    std::size_t callbackRoom() const { return stored_.capacity(); }
    bool listening() const { return addEvent; }

private:
    // The creation step: attach the listeners, or retry at the frame's end.
    void Create();
    bool AttachListeners();
    void ApplySkin(const std::string& skinName);
    struct Stored {
        std::string name;
        Callback complete;
        Callback start;
    };
    const Stored* Find(const std::string& name) const;
    void Store(const std::string& animationName, Callback complete, Callback start);
    void Run(const std::string& name, Callback Stored::*which) const;

    // One entry per animation name played, in the order first played.
    std::vector<Stored> stored_;
    engine::Ref<engine::Transform> _rect;
    bool addEvent = false;
    bool retryPending_ = false;
};

}  // namespace game
