// Shows the one animated background that belongs to the board background in
// use and hides the others. The shop calls ActiveAnim whenever a background
// is put in use; lstAnimBG follows the order of the shop's background items.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/core/Singleton.h"

namespace game {

class AnimBGController : public Singleton<AnimBGController> {
public:
    // One per board background; an entry may be empty.
    std::vector<engine::Ref<engine::GameObject>> lstAnimBG;

    // Shows entry `index` and hides every other present entry; an index
    // outside the list hides them all.
    void ActiveAnim(int index);

    void OnCloned(const engine::CloneMap& map) override;
};

}  // namespace game
