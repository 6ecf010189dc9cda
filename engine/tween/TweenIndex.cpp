/*
 * Keeps lists of tween handles by object id, with a map leading from each id to a slot in a pool
 * of entries. An entry counts only while it is marked as filed; lookups treat a kept but unfiled
 * list as absent. Removing an entry empties its list and returns the slot to the free list, unless
 * the list is kept for its key.
 */
#include "engine/tween/TweenIndex.h"

namespace engine {

std::uint32_t TweenIndex::Filed(ObjectId key) const {
    const std::uint32_t i = map_.Get(key);
    return i != IdMap::kNone && entries_[i].filed ? i : IdMap::kNone;
}

std::vector<Tween>* TweenIndex::Find(ObjectId key) {
    const std::uint32_t i = Filed(key);
    return i == IdMap::kNone ? nullptr : &entries_[i].list;
}

const std::vector<Tween>* TweenIndex::Find(ObjectId key) const {
    const std::uint32_t i = Filed(key);
    return i == IdMap::kNone ? nullptr : &entries_[i].list;
}

std::uint32_t TweenIndex::NewSlot() {
    if (!free_.empty()) {
        const std::uint32_t i = free_.back();
        free_.pop_back();
        return i;
    }
    entries_.emplace_back();
    return static_cast<std::uint32_t>(entries_.size() - 1);
}

std::vector<Tween>& TweenIndex::GetOrAdd(ObjectId key) {
    if (!key) {
        // Every request with the null key empties the same scratch list, so an earlier reference
        // to it loses its content.
        detached_.clear();
        return detached_;
    }
    const IdMap::Inserted slot = map_.Insert(key);
    if (slot.added) {
        *slot.value = NewSlot();
        Entry& e = entries_[*slot.value];
        e.key = key;
        e.kept = false;
    }
    Entry& e = entries_[*slot.value];
    // A new slot and a kept list without an entry both arrive here unfiled, so both are counted
    // once.
    if (!e.filed) {
        e.filed = true;
        e.list.clear();
        ++entries_in_use_;
    }
    return e.list;
}

bool TweenIndex::Remove(ObjectId key) {
    const std::uint32_t i = Filed(key);
    if (i == IdMap::kNone) return false;
    Entry& e = entries_[i];
    e.filed = false;
    --entries_in_use_;
    e.list.clear();  // keeps its capacity for the next entry
    if (e.kept) return true;
    map_.Erase(key);
    e.key = {};
    free_.push_back(i);
    return true;
}

void TweenIndex::Clear() {
    // The map also holds kept lists that have no entry, so their slots are freed here too.
    map_.ForEach([&](ObjectId, std::uint32_t i) {
        Entry& e = entries_[i];
        e.list.clear();
        e.key = {};
        e.filed = false;
        e.kept = false;
        free_.push_back(i);
    });
    map_.Clear();
    entries_in_use_ = 0;
}

void TweenIndex::Keep(ObjectId key, std::size_t room) {
    if (!key) return;
    const IdMap::Inserted slot = map_.Insert(key);
    if (slot.added) {
        *slot.value = NewSlot();
        Entry& e = entries_[*slot.value];
        e.key = key;
        e.filed = false;
        e.list.clear();
    }
    Entry& e = entries_[*slot.value];
    e.kept = true;
    e.list.reserve(room);
}

}  // namespace engine
