/*
 * Builds in code a two-bone skeleton whose single slot shows a whole-bird picture, and animates it
 * by scaling, turning and shifting the body bone. The skins differ only in their picture, so the
 * bird types share the same animations.
 */
#include "game/scenes/BirdSkeleton.h"

#include <string>

#include "game/art/SpriteNames.h"

namespace game {

std::shared_ptr<const engine::SkeletonData> PlainBirdSkeleton() {
    // Built on the first call; later calls return the same read-only data.
    static const std::shared_ptr<const engine::SkeletonData> data = [] {
        auto d = std::make_shared<engine::SkeletonData>();
        const int root = d->AddBone({.name = "root"});
        const int body = d->AddBone({.name = "body", .parent = root});
        engine::SlotData bodySlot;
        bodySlot.name = "body";
        bodySlot.bone = body;
        bodySlot.attachment = "body";
        const int slot = d->AddSlot(bodySlot);
        // Skins are numbered from 1, so t = 0 gives "bird1"; each fills the same slot under the
        // name "body", which the slot refers to.
        for (size_t t = 0; t < sprites::kBirdBodies.size(); ++t) {
            engine::Attachment picture;
            picture.name = "body";
            picture.sprite = std::string(sprites::kBirdBodies[t]);
            picture.offset = {0, 75};
            picture.size = {150, 150};
            d->AddSkin("bird" + std::to_string(t + 1)).SetAttachment(slot, picture);
        }
        // The last key equals the first, so the idle can repeat without a jump.
        d->AddAnimation("idle1", 2.0f).Scale(body, {{0, 1, 1}, {1.0f, 1.03f, 0.97f}, {2.0f, 1, 1}});
        d->AddAnimation("idle2", 2.4f)
            .Scale(body, {{0, 1, 1}, {1.2f, 1.03f, 0.97f}, {2.4f, 1, 1}})
            .Rotate(body, {{0, 0}, {0.6f, 4}, {1.8f, -4}, {2.4f, 0}});
        for (const char* name : {"idle1_highlight", "idle2_highlight"})
            d->AddAnimation(name, 0.6f).Translate(body, {{0, 0, 0}, {0.3f, 0, 18}, {0.6f, 0, 0}});
        d->AddAnimation("fly1", 0.25f)
            .Scale(body, {{0, 1, 1}, {0.12f, 1.08f, 0.85f}, {0.25f, 0.95f, 1.08f}});
        d->AddAnimation("fly2", 0.3f).Rotate(body, {{0, 0}, {0.15f, -6}, {0.3f, 0}});
        d->AddAnimation("landing", 0.3f)
            .Scale(body, {{0, 1.05f, 0.88f}, {0.15f, 0.97f, 1.04f}, {0.3f, 1, 1}});
        return d;
    }();
    return data;
}

}  // namespace game
