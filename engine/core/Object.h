// Identity for everything the game can hold a reference to (scene objects and
// components), and Ref<T>, the weak handle that reads as absent once its
// object is destroyed. Handles are an index and a generation into one table,
// so checking a handle never touches freed memory and costs no allocation.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

struct ObjectId {
    uint32_t index = 0;  // 0 is the null handle
    uint32_t generation = 0;
    constexpr bool operator==(const ObjectId&) const = default;
    constexpr explicit operator bool() const { return index != 0; }
};

class Object;

namespace object_detail {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
// The table's slots as they are now (the table keeps these two up to date),
// so that a lookup is a few instructions where the caller is: the game looks
// up thousands of handles a frame.
extern const Slot* slots;
extern size_t slotCount;
}  // namespace object_detail

class Object {
public:
    Object();
    // A copy is a new object with an identity of its own.
    Object(const Object&);
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    ObjectId id() const { return id_; }
    // The live object behind a handle, or nullptr once it is gone.
    static Object* Find(ObjectId id);
    // How many objects are alive (tests use it to find leaks of scene content).
    static size_t LiveCount();
    // Slots of the object table (live objects and free slots): every
    // object's id has an index below it.
    static size_t SlotCount();

private:
    ObjectId id_;
};

inline Object* Object::Find(ObjectId id) {
    if (id.index == 0 || id.index >= object_detail::slotCount) return nullptr;
    const object_detail::Slot& s = object_detail::slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : id_(p ? static_cast<const Object*>(p)->id() : ObjectId{}) {}
    template <class U>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

    T* get() const { return static_cast<T*>(Object::Find(id_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return id_ == o.id_; }
    bool operator==(const T* p) const { return get() == p; }
    ObjectId id() const { return id_; }
    void reset() { id_ = {}; }

private:
    ObjectId id_;
};

}  // namespace engine
