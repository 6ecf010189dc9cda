// The shared, read-only description of a skeleton: its bones (a hierarchy,
// parents before children), its slots (in draw order, each on a bone, with
// the attachment it shows in the setup pose), its skins and its animations.
// Build it in code, then hand it over as shared_ptr<const SkeletonData>;
// skeletons and animation states keep pointers into it, so it must not change
// afterwards.
//
//   auto data = std::make_shared<engine::SkeletonData>();
//   int root = data->AddBone({.name = "root"});
//   int wing = data->AddBone({.name = "wing", .parent = root, .x = 20, .y = 10});
//   int slot = data->AddSlot({.name = "wing", .bone = wing, .attachment = "wing"});
//   data->AddSkin("bird1").SetAttachment(slot, {.name = "wing", .sprite = "wing_red"});
//   data->AddAnimation("fly2", 0.4f).Rotate(wing, {{0, 0}, {0.2f, 40}, {0.4f, 0}});
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Skin.h"

namespace engine {

struct BoneData {
    std::string name;
    int parent = -1;  // index of an earlier bone; -1 for a root
    float x = 0;
    float y = 0;
    float rotation = 0;  // degrees, counter-clockwise
    float scaleX = 1;
    float scaleY = 1;
};

struct SlotData {
    std::string name;
    int bone = 0;
    Color color{};           // setup colour (a skin may give its own)
    std::string attachment;  // shown in the setup pose; empty: nothing
};

class SkeletonData {
public:
    static constexpr const char* kDefaultSkinName = "default";

    // Each returns the new index; slots draw in the order they are added.
    int AddBone(BoneData bone);
    int AddSlot(SlotData slot);
    // References stay valid while more skins or animations are added.
    Skin& AddSkin(std::string name);
    Animation& AddAnimation(std::string name, float duration);

    const std::vector<BoneData>& bones() const { return bones_; }
    const std::vector<SlotData>& slots() const { return slots_; }
    const std::deque<Skin>& skins() const { return skins_; }
    const std::deque<Animation>& animations() const { return animations_; }

    // -1 or nullptr when absent.
    int FindBone(std::string_view name) const;
    int FindSlot(std::string_view name) const;
    const Skin* FindSkin(std::string_view name) const;
    const Skin* defaultSkin() const { return FindSkin(kDefaultSkinName); }
    const Animation* FindAnimation(std::string_view name) const;

    // What is wrong with the data, one problem a line; empty when it is sound.
    // Skeletons never crash on unsound data (bad indices are skipped), but
    // views refuse it with this message.
    std::string Validate() const;

private:
    std::vector<BoneData> bones_;
    std::vector<SlotData> slots_;
    std::deque<Skin> skins_;
    std::deque<Animation> animations_;
};

}  // namespace engine
