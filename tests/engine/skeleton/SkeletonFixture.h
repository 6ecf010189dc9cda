// A small bird-like skeleton for the tests: a root, a body turned a quarter
// and a wing on it; two skins; animations that loop, play once, swap the
// wing's image and raise events.
#pragma once

#include <memory>

#include "engine/skeleton/SkeletonData.h"

namespace skeleton_test {

inline const engine::Color kRed{1, 0, 0, 1};
inline const engine::Color kBlue{0, 0, 1, 1};

inline std::shared_ptr<engine::SkeletonData> MakeBirdData() {
    using engine::CurveType;
    auto data = std::make_shared<engine::SkeletonData>();
    const int root = data->AddBone({.name = "root"});
    const int body = data->AddBone({.name = "body", .parent = root, .x = 10, .rotation = 90});
    const int wing = data->AddBone({.name = "wing", .parent = body, .x = 5});
    const int bodySlot = data->AddSlot({.name = "body", .bone = body, .attachment = "body"});
    const int wingSlot = data->AddSlot({.name = "wing", .bone = wing, .attachment = "wing"});

    data->AddSkin("default")
        .SetAttachment(wingSlot, {.name = "wing", .sprite = "wing_down", .size = {4, 2}})
        .SetAttachment(wingSlot, {.name = "wing_up", .sprite = "wing_up"});
    data->AddSkin("bird1")
        .SetAttachment(bodySlot, {.name = "body", .sprite = "body_red"})
        .SetSlotColor(bodySlot, kRed);
    data->AddSkin("bird2")
        .SetAttachment(bodySlot, {.name = "body", .sprite = "body_blue"})
        .SetSlotColor(bodySlot, kBlue);

    data->AddAnimation("idle1", 1.0f)
        .Rotate(wing, {{0, 0}, {0.5f, 30}, {1, 0}})
        .AddEvent("blink", 0.5f, 7);
    data->AddAnimation("fly1", 0.5f)
        .Translate(body, {{0, 0, 0}, {0.5f, 0, 20}})
        .Scale(wing, {{0, 1, 1, CurveType::Stepped}, {0.25f, 2, 0.5f}});
    data->AddAnimation("flap", 0.5f)
        .SlotAttachment(wingSlot, {{0.25f, "wing_up"}})
        .SlotColor(bodySlot, {{0, {1, 1, 1, 1}}, {0.5f, {0, 0, 0, 1}}})
        .AddEvent("down", 0)
        .AddEvent("end", 0.5f);
    return data;
}

}  // namespace skeleton_test
