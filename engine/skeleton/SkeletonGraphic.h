// A skeleton drawn in the UI: holds the skeleton data, the posed skeleton
// and its animation state, and advances them every frame on game time. As a
// Graphic it has a tint colour and can catch the pointer over its rectangle.
// The skeleton's origin sits at the node's pivot, in the node's UI units.
//
// It builds its skeleton and state on creation (when it has data) or when
// Initialize is called; a copy (a cloned template) builds its own afresh,
// wearing initialSkinName and playing startingAnimation.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/ui/Graphic.h"

namespace engine {

class SkeletonGraphic final : public ComponentOf<SkeletonGraphic, Graphic> {
public:
    SkeletonGraphic() = default;
    SkeletonGraphic(const SkeletonGraphic& other);

    const char* typeName() const override { return "SkeletonGraphic"; }

    // --- settings ---
    const std::shared_ptr<const SkeletonData>& skeletonDataAsset() const { return data_; }
    // Takes effect at the next Initialize(true).
    void skeletonDataAsset(std::shared_ptr<const SkeletonData> data) { data_ = std::move(data); }
    const std::string& initialSkinName() const { return initialSkinName_; }
    void initialSkinName(std::string name) { initialSkinName_ = std::move(name); }
    const std::string& startingAnimation() const { return startingAnimation_; }
    void startingAnimation(std::string name) { startingAnimation_ = std::move(name); }
    bool startingLoop() const { return startingLoop_; }
    void startingLoop(bool loop) { startingLoop_ = loop; }
    float timeScale() const { return timeScale_; }
    void timeScale(float scale) { timeScale_ = scale; }

    // --- the posed skeleton ---
    // Null until initialised.
    Skeleton* skeleton() const { return skeleton_.get(); }
    AnimationState* animationState() const { return state_.get(); }
    bool IsValid() const { return skeleton_ != nullptr; }

    // Builds the skeleton and state from the data. Keeps a valid one unless
    // `overwrite`. Without data, or with unsound data (logged), the view is
    // left empty.
    void Initialize(bool overwrite);
    // Drops the skeleton and the state.
    void Clear();

    void Awake() override { Initialize(false); }
    void Update() override;
    // One frame's worth: advance the state by dt (times timeScale), apply it,
    // and compute the bones' world transforms.
    void UpdateAnimation(float dt);

    // fn(slot, attachment, boneWorld, colour) in draw order, colour tinted by
    // the view's colour; nothing before initialisation.
    template <class F>
    void ForEachDrawn(F&& fn) const {
        if (skeleton_) skeleton_->ForEachDrawn(std::forward<F>(fn), color());
    }

private:
    ILog* Log() const;

    std::shared_ptr<const SkeletonData> data_;
    std::string initialSkinName_;
    std::string startingAnimation_;
    bool startingLoop_ = true;
    float timeScale_ = 1;
    std::shared_ptr<Skeleton> skeleton_;
    std::shared_ptr<AnimationState> state_;
};

}  // namespace engine
