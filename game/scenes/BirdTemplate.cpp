#include "game/scenes/BirdTemplate.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Image.h"
#include "game/anim/SkeletonAnimator.h"
#include "game/art/SpriteNames.h"
#include "game/core/Bird.h"

namespace game {

namespace {

engine::GameObject* Overlay(engine::Engine& engine, const char* name, engine::Transform* parent,
                            std::string_view sprite, float size, float y) {
    engine::GameObject* go = engine.CreateObject(name, parent);
    go->transform()->sizeDelta({size, size});
    go->transform()->localPosition({0, y, 0});
    auto* img = go->AddComponent<engine::Image>();
    img->sprite(std::string(sprite));
    img->raycastTarget(false);
    return go;
}

}  // namespace

Bird* BuildBirdTemplate(engine::Engine& engine, engine::Transform* parent,
                        std::shared_ptr<const engine::SkeletonData> skeleton) {
    engine::GameObject* go = engine.CreateObject("Bird", parent);
    engine::Transform* t = go->transform();
    t->sizeDelta({150, 150});
    // Anchored at the perch's centre; the landing point lowers the feet onto the branch.
    t->anchorMin({0.5f, 0.5f});
    t->anchorMax({0.5f, 0.5f});
    t->pivot({0.5f, 0.0f});
    auto* view = go->AddComponent<engine::SkeletonGraphic>();
    view->skeletonDataAsset(std::move(skeleton));
    view->initialSkinName("bird1");
    view->startingAnimation(Bird::ANIM_IDLE1);
    view->raycastTarget(false);  // taps go to the branch under the bird
    go->AddComponent<SkeletonAnimator>()->ske = view;
    auto* bird = go->AddComponent<Bird>();
    // Children draw over the bird: the sparkle while it leaves, the fog over all.
    bird->fx_finish = Overlay(engine, "FxFinish", t, sprites::kSparkle, 220, 75);
    bird->fx_finish->SetActive(false);
    // The puff reaches past the tuft of a breathing bird with its head tilted: every pixel of
    // a hidden bird lies under its opaque inside, none under its soft edge.
    bird->Fog(Overlay(engine, "Fog", t, sprites::kFog, 180, 77));
    return bird;
}

}  // namespace game
