// Lists of tween handles filed under objects (a node and the tweens that
// belong to it). A list keeps its filing order. Emptied lists are kept for
// reuse, so a warm index files and drops entries without allocating.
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
    bool Contains(ObjectId key) const { return map_.Get(key) != IdMap::kNone; }
    // The list of `key`, made (empty) when it has no entry yet. The null key
    // has no entry: it gets a scratch list that files nothing.
    std::vector<Tween>& GetOrAdd(ObjectId key);
    void Add(ObjectId key, const Tween& tween) { GetOrAdd(key).push_back(tween); }
    // Drops the entry; true when there was one.
    bool Remove(ObjectId key);
    void Clear();
    // Entries (keys with a list).
    std::size_t size() const { return map_.size(); }
    // Calls fn(key, list) for every entry (do not add or remove meanwhile).
    template <class Fn>
    void ForEach(Fn&& fn) const {
        map_.ForEach([&](ObjectId key, std::uint32_t i) { fn(key, entries_[i].list); });
    }

private:
    struct Entry {
        ObjectId key;
        std::vector<Tween> list;
    };
    IdMap map_;
    std::deque<Entry> entries_;  // stable addresses, side by side
    std::vector<std::uint32_t> free_;
    std::vector<Tween> detached_;
};

}  // namespace engine
