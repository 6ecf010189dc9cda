// The advert mark (a play triangle) on a button whose press plays a video only
// at times: the skip while the remote switch puts it behind a video, the
// shop's offer of coins. Shown in every frame exactly while `playsVideo` says
// a press would start one, the way the power-ups show theirs on an empty stock.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

class AdvertMark final : public engine::ComponentOf<AdvertMark> {
public:
    const char* typeName() const override { return "AdvertMark"; }

    engine::Ref<engine::GameObject> mark;
    std::function<bool()> playsVideo;

    void Start() override { Refresh(); }
    void LateUpdate() override { Refresh(); }
    void Refresh();
};

}  // namespace game
