// A component that hears of its own spawning: OnSpawnDone calls SpawnDone,
// which a subclass overrides (it does nothing here). A subclass gets its own
// copy step from engine::ComponentOf<Sub, SpawnObject>.
#pragma once

#include "engine/core/Component.h"
#include "game/util/ISpawn.h"

namespace game {

class SpawnObject : public engine::ComponentOf<SpawnObject>, public ISpawn<SpawnObject> {
public:
    const char* typeName() const override { return "SpawnObject"; }

    void OnSpawnDone(SpawnObject*) override { SpawnDone(); }
    virtual void SpawnDone() {}
};

}  // namespace game
