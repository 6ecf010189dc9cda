#include "engine/tween/TweenIndex.h"

namespace engine {

std::vector<Tween>* TweenIndex::Find(ObjectId key) {
    const std::uint32_t i = map_.Get(key);
    return i == IdMap::kNone ? nullptr : &entries_[i].list;
}

const std::vector<Tween>* TweenIndex::Find(ObjectId key) const {
    const std::uint32_t i = map_.Get(key);
    return i == IdMap::kNone ? nullptr : &entries_[i].list;
}

std::vector<Tween>& TweenIndex::GetOrAdd(ObjectId key) {
    if (!key) {
        detached_.clear();
        return detached_;
    }
    const IdMap::Inserted slot = map_.Insert(key);
    if (!slot.added) return entries_[*slot.value].list;
    std::uint32_t i;
    if (!free_.empty()) {
        i = free_.back();
        free_.pop_back();
    } else {
        i = static_cast<std::uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    *slot.value = i;
    Entry& e = entries_[i];
    e.key = key;
    e.list.clear();
    return e.list;
}

bool TweenIndex::Remove(ObjectId key) {
    const std::uint32_t i = map_.Get(key);
    if (i == IdMap::kNone) return false;
    map_.Erase(key);
    entries_[i].list.clear();  // keeps its capacity for the next entry
    entries_[i].key = {};
    free_.push_back(i);
    return true;
}

void TweenIndex::Clear() {
    map_.ForEach([&](ObjectId, std::uint32_t i) {
        entries_[i].list.clear();
        entries_[i].key = {};
        free_.push_back(i);
    });
    map_.Clear();
}

}  // namespace engine
