// The bird's name-based handle on its skeleton animation: play an animation
// on track 0 (optionally switching the skin first) and be told when it
// starts or completes. Callbacks are stored per animation name, one start
// and one completion callback each; they stay after firing until the next
// SetAnimation of the same name replaces them (an absent callback replaces
// too). A looping animation runs its completion callback once per loop.
//
// The listeners are attached to the view's animation state on creation; if
// the state does not exist yet, once more at the end of the first frame
// ("add fail!!" in the log if it still does not).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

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

    const std::unordered_map<std::string, Callback>& endCallbacks() const { return callBackEndDic; }
    const std::unordered_map<std::string, Callback>& startCallbacks() const {
        return callBackStartDic;
    }
    bool listening() const { return addEvent; }

private:
    // The creation step: attach the listeners, or retry at the frame's end.
    void Create();
    bool AttachListeners();
    void ApplySkin(const std::string& skinName);
    void Store(const std::string& animationName, Callback complete, Callback start);
    static void Run(const std::unordered_map<std::string, Callback>& map, const std::string& name);

    std::unordered_map<std::string, Callback> callBackEndDic;
    std::unordered_map<std::string, Callback> callBackStartDic;
    engine::Ref<engine::Transform> _rect;
    bool addEvent = false;
    bool retryPending_ = false;
};

}  // namespace game
