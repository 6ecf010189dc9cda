/*
 * Builds a skeleton and its animation state from the same data and keeps the two in step. Each
 * update advances the state, applies it to the skeleton and then recomputes the world transforms.
 * Without both objects, updates do nothing.
 */
#include "engine/skeleton/SkeletonGraphic.h"

#include "engine/core/Engine.h"

namespace engine {

// Copies the settings but not the built skeleton and state, so the copy does not share the
// original's pose or tracks.
SkeletonGraphic::SkeletonGraphic(const SkeletonGraphic& other)
    : ComponentOf(other),
      data_(other.data_),
      initialSkinName_(other.initialSkinName_),
      startingAnimation_(other.startingAnimation_),
      startingLoop_(other.startingLoop_),
      timeScale_(other.timeScale_) {}

ILog* SkeletonGraphic::Log() const {
    Engine* running = Engine::CurrentOrNull();
    return running ? running->services().log : nullptr;
}

void SkeletonGraphic::Initialize(bool overwrite) {
    if (IsValid() && !overwrite) return;
    // Clearing comes before the checks, so refused data leaves the view empty, not showing its old
    // skeleton.
    Clear();
    if (!data_) return;
    if (const std::string problem = data_->Validate(); !problem.empty()) {
        LogTo(Log(), LogLevel::Error,
              "SkeletonGraphic on \"" + (gameObject() ? gameObject()->name() : std::string()) +
                  "\": skeleton data refused:\n" + problem);
        return;
    }
    auto skeleton = std::make_shared<Skeleton>(data_, Log());
    auto state = std::make_shared<AnimationState>(data_, Log());
    if (!initialSkinName_.empty()) skeleton->SetSkin(initialSkinName_);
    // Follows SetSkin so that setup colours and attachments are looked up through the chosen skin.
    skeleton->SetSlotsToSetupPose();
    if (!startingAnimation_.empty()) state->SetAnimation(0, startingAnimation_, startingLoop_);
    state->Apply(*skeleton);
    skeleton->UpdateWorldTransform();
    skeleton_ = std::move(skeleton);
    state_ = std::move(state);
}

void SkeletonGraphic::Clear() {
    skeleton_.reset();
    state_.reset();
}

void SkeletonGraphic::Update() {
    UpdateAnimation(engine().time().deltaTime);
}

void SkeletonGraphic::UpdateAnimation(float dt) {
    if (!state_ || !skeleton_) return;
    // Listeners run inside the state's update and may re-initialise this
    // view or destroy it: hold the state, and look again afterwards.
    const Ref<SkeletonGraphic> self(this);
    const std::shared_ptr<AnimationState> state = state_;
    state->Update(dt * timeScale_);
    if (!self || !state_ || !skeleton_) return;
    // Uses the member, not the held copy: if a listener re-initialised the view, the new state
    // must pose the new skeleton.
    state_->Apply(*skeleton_);
    skeleton_->UpdateWorldTransform();
}

}  // namespace engine
