// Maps the objects of a cloned template to their copies, so a component of
// the copy that pointed into the template points into the copy instead.
#pragma once

#include <unordered_map>

#include "engine/core/Object.h"

namespace engine {

class CloneMap {
public:
    void Add(const Object& original, Object& copy) { map_[key(original.id())] = &copy; }
    template <class T>
    Ref<T> Map(const Ref<T>& r) const {
        auto it = map_.find(key(r.id()));
        return it == map_.end() ? r : Ref<T>(static_cast<T*>(it->second));
    }
    template <class T>
    T* Map(T* p) const {
        return p ? Map(Ref<T>(p)).get() : nullptr;
    }

private:
    static uint64_t key(ObjectId id) { return (uint64_t(id.index) << 32) | id.generation; }
    std::unordered_map<uint64_t, Object*> map_;
};

}  // namespace engine
