// Told when an object has been spawned: the object itself, or the spawned
// object of type T it is given.
#pragma once

namespace game {

template <class T>
class ISpawn {
public:
    virtual ~ISpawn() = default;
    virtual void OnSpawnDone(T* objSpawn) = 0;
};

}  // namespace game
