// A flat hash map from object handles to 32-bit values (open addressing,
// linear probing, deletion by backward shift). It keeps its table when
// emptied, so a warm map inserts and erases without allocating.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class IdMap {
public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    // The value of `key`, or kNone.
    std::uint32_t Get(ObjectId key) const {
        if (size_ == 0 || !key) return kNone;
        for (std::size_t i = Home(key);; i = (i + 1) & mask_) {
            const Slot& s = slots_[i];
            if (!s.key) return kNone;
            if (s.key == key) return s.value;
        }
    }

    // Sets the value of `key` (the null handle is never stored).
    void Set(ObjectId key, std::uint32_t value) {
        if (!key) return;
        if ((size_ + 1) * 4 > slots_.size() * 3) Grow();
        for (std::size_t i = Home(key);; i = (i + 1) & mask_) {
            Slot& s = slots_[i];
            if (!s.key) {
                s = {key, value};
                ++size_;
                return;
            }
            if (s.key == key) {
                s.value = value;
                return;
            }
        }
    }

    bool Erase(ObjectId key) {
        if (size_ == 0 || !key) return false;
        std::size_t i = Home(key);
        for (;; i = (i + 1) & mask_) {
            if (!slots_[i].key) return false;
            if (slots_[i].key == key) break;
        }
        // Shift later members of the probe run back into the hole.
        std::size_t hole = i;
        for (std::size_t j = (i + 1) & mask_; slots_[j].key; j = (j + 1) & mask_) {
            const std::size_t home = Home(slots_[j].key);
            // Move j into the hole unless its home lies cyclically in (hole, j].
            const bool stays = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
            if (!stays) {
                slots_[hole] = slots_[j];
                hole = j;
            }
        }
        slots_[hole] = {};
        --size_;
        return true;
    }

    void Clear() {
        for (Slot& s : slots_) s = {};
        size_ = 0;
    }

    // Calls fn(key, value) for every member (do not change the map meanwhile).
    template <class Fn>
    void ForEach(Fn&& fn) const {
        for (const Slot& s : slots_)
            if (s.key) fn(s.key, s.value);
    }

private:
    struct Slot {
        ObjectId key;
        std::uint32_t value = 0;
    };

    std::size_t Home(ObjectId key) const {
        std::uint64_t h = (std::uint64_t{key.index} << 32) | key.generation;
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdULL;
        h ^= h >> 33;
        return static_cast<std::size_t>(h) & mask_;
    }

    void Grow() {
        std::vector<Slot> old;
        old.swap(slots_);
        slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
        mask_ = slots_.size() - 1;
        size_ = 0;
        for (const Slot& s : old)
            if (s.key) Set(s.key, s.value);
    }

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    std::size_t size_ = 0;
};

}  // namespace engine
