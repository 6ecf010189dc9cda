/*
 * Gives each Object a slot in one shared table when it is constructed and frees the slot when it
 * is destroyed. Freeing raises the slot's generation, so handle {5, 1} stops matching once slot 5
 * reaches generation 2, even after a new object moves in. The header's inline lookup reads the
 * table through the two published variables.
 */
#include "engine/core/Object.h"

#include <vector>

namespace engine {

namespace object_detail {
const Slot* slots = nullptr;
size_t slotCount = 0;
}  // namespace object_detail

namespace {

using object_detail::Slot;

struct Registry {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty: the null handle
    std::vector<uint32_t> free;
    size_t live = 0;

    ObjectId Add(Object* o) {
        uint32_t index;
        if (!free.empty()) {
            index = free.back();
            free.pop_back();
        } else {
            index = static_cast<uint32_t>(slots.size());
            slots.push_back({});
            // Only growth can move the array, so the published pointer and count are renewed here
            // and not on reuse.
            object_detail::slots = slots.data();
            object_detail::slotCount = slots.size();
        }
        slots[index].object = o;
        ++live;
        return {index, slots[index].generation};
    }
    void Remove(ObjectId id) {
        Slot& s = slots[id.index];
        s.object = nullptr;
        ++s.generation;
        free.push_back(id.index);
        --live;
    }
};

Registry& registry() {
    // Never destroyed: objects owned by statics may outlive any exit order.
    static Registry* r = new Registry;
    return *r;
}

}  // namespace

Object::Object() : id_(registry().Add(this)) {}
Object::Object(const Object&) : id_(registry().Add(this)) {}
Object::~Object() {
    registry().Remove(id_);
}

size_t Object::LiveCount() {
    return registry().live;
}

size_t Object::SlotCount() {
    return registry().slots.size();
}

}  // namespace engine
