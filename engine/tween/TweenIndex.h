// Lists of tween handles filed under objects (a node and the tweens that
// belong to it). A list keeps its filing order. Emptied lists are kept for
// reuse, so a warm index files and drops entries without allocating.
//
// A node that lives as long as the game and files tweens level after level
// (a pooled bird, a branch) can be given a list of its own, with its room
// made at once (Keep): the list stays bound to the node when its entry is
// removed, so the index does not grow as later, bigger levels bring more of
// these nodes into play, nor do such lists pass their room from node to node.
//
// A list reached through Find stays valid until its entry is removed; code
// that runs callbacks while walking a list should look the list up again
// after each callback.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/IdMap.h"
#include "engine/tween/Tween.h"

namespace engine {

class TweenIndex {
public:
    // The list of `key`, or null when it has no entry.
    std::vector<Tween>* Find(ObjectId key);
    const std::vector<Tween>* Find(ObjectId key) const;
    bool Contains(ObjectId key) const { return Filed(key) != IdMap::kNone; }
    // The list of `key`, made (empty) when it has no entry yet. The null key
    // has no entry: it gets a scratch list that files nothing.
    std::vector<Tween>& GetOrAdd(ObjectId key);
    void Add(ObjectId key, const Tween& tween) { GetOrAdd(key).push_back(tween); }
    // Drops the entry; true when there was one.
    bool Remove(ObjectId key);
    // Drops every entry and every list kept for a key.
    void Clear();
    // Gives `key` a list of its own with room for `room` tweens, made now,
    // that stays bound to it when its entry is removed (the key has no entry
    // until something is filed under it). For objects that live as long as
    // the index is used: Clear() frees the list for others again.
    void Keep(ObjectId key, std::size_t room);
    // Entries (keys with a list).
    std::size_t size() const { return entries_in_use_; }
    // Calls fn(key, list) for every entry (do not add or remove meanwhile).
    template <class Fn>
    void ForEach(Fn&& fn) const {
        map_.ForEach([&](ObjectId key, std::uint32_t i) {
            if (entries_[i].filed) fn(key, entries_[i].list);
        });
    }

private:
    struct Entry {
        ObjectId key;
        std::vector<Tween> list;
        bool filed = false;  // an entry now (else a kept list waiting for its key)
        bool kept = false;   // bound to its key (Keep)
    };
    // Index of the entry of `key`, or IdMap::kNone (a kept list without an
    // entry counts as none).
    std::uint32_t Filed(ObjectId key) const;
    std::uint32_t NewSlot();

    IdMap map_;                  // key -> slot: the entries and the kept lists
    std::deque<Entry> entries_;  // stable addresses, side by side
    std::vector<std::uint32_t> free_;
    std::vector<Tween> detached_;
    std::size_t entries_in_use_ = 0;
};

}  // namespace engine
