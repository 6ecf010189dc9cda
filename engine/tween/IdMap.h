// A map from object handles to 32-bit values. Objects live in a dense table
// of slots, so the map keeps one entry per slot index, found without hashing
// (neighbouring objects sit side by side); a key whose slot index is taken by
// an earlier object of that slot goes to a small hash map aside. It keeps its
// tables when emptied, so a warm map inserts and erases without allocating.
// Every value stored is a real one: kNone means "absent".
#pragma once

#include <algorithm>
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
        if (key.index < direct_.size()) {
            const Direct& d = direct_[key.index];
            if (d.value != kNone && d.generation == key.generation) return d.value;
        }
        return overflow_.Get(key);
    }

    // Sets the value of `key` (the null handle is never stored).
    void Set(ObjectId key, std::uint32_t value) {
        if (std::uint32_t* v = Insert(key).value) *v = value;
    }

    // The value of `key` to read or write, found or made in one step: made
    // (kNone) when `key` had none, then `added`. Valid until the map next
    // changes; the null handle gets no value.
    struct Inserted {
        std::uint32_t* value;
        bool added;
    };
    Inserted Insert(ObjectId key) {
        if (!key) return {nullptr, false};
        // Grown to the whole object table at once, so that objects tweened
        // for the first time later on do not grow it again and again.
        if (key.index >= direct_.size())
            direct_.resize(std::max(std::size_t{key.index} + 1, Object::SlotCount()));
        Direct& d = direct_[key.index];
        if (d.value == kNone) {
            // A key set aside while its slot was taken stays aside.
            if (!overflow_.empty())
                if (const Inserted aside = overflow_.Find(key); aside.value) return aside;
            d.generation = key.generation;
            ++size_;
            return {&d.value, true};
        }
        if (d.generation == key.generation) return {&d.value, false};
        // The slot holds an earlier object of that slot: this one goes aside.
        const Inserted aside = overflow_.Insert(key);
        if (aside.added) ++size_;
        return aside;
    }

    bool Erase(ObjectId key) {
        if (key.index < direct_.size()) {
            Direct& d = direct_[key.index];
            if (d.value != kNone && d.generation == key.generation) {
                d.value = kNone;
                --size_;
                return true;
            }
        }
        if (!overflow_.Erase(key)) return false;
        --size_;
        return true;
    }

    void Clear() {
        for (Direct& d : direct_) d.value = kNone;
        overflow_.Clear();
        size_ = 0;
    }

    // Calls fn(key, value) for every member (do not change the map meanwhile).
    template <class Fn>
    void ForEach(Fn&& fn) const {
        for (std::size_t i = 0; i < direct_.size(); ++i)
            if (direct_[i].value != kNone)
                fn(ObjectId{static_cast<std::uint32_t>(i), direct_[i].generation},
                   direct_[i].value);
        overflow_.ForEach(fn);
    }

private:
    // An open-addressed hash map (linear probing, deletion by backward
    // shift) for the keys whose slot index is taken by another generation.
    class Hashed {
    public:
        bool empty() const { return size_ == 0; }
        std::uint32_t Get(ObjectId key) const {
            if (size_ == 0 || !key) return kNone;
            for (std::size_t i = Home(key);; i = (i + 1) & mask_) {
                const Slot& s = slots_[i];
                if (!s.key) return kNone;
                if (s.key == key) return s.value;
            }
        }
        // The value of `key` when it has one (not added), else a null value.
        Inserted Find(ObjectId key) {
            if (size_ == 0 || !key) return {nullptr, false};
            for (std::size_t i = Home(key);; i = (i + 1) & mask_) {
                Slot& s = slots_[i];
                if (!s.key) return {nullptr, false};
                if (s.key == key) return {&s.value, false};
            }
        }
        Inserted Insert(ObjectId key) {
            if ((size_ + 1) * 4 > slots_.size() * 3) Grow();
            for (std::size_t i = Home(key);; i = (i + 1) & mask_) {
                Slot& s = slots_[i];
                if (!s.key) {
                    s = {key, kNone};
                    ++size_;
                    return {&s.value, true};
                }
                if (s.key == key) return {&s.value, false};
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
                const bool stays =
                    hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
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
        template <class Fn>
        void ForEach(Fn& fn) const {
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
                if (s.key) *Insert(s.key).value = s.value;
        }
        std::vector<Slot> slots_;
        std::size_t mask_ = 0;
        std::size_t size_ = 0;
    };

    // One entry per object slot index: the generation it was made for.
    struct Direct {
        std::uint32_t generation = 0;
        std::uint32_t value = kNone;  // kNone: empty
    };

    std::vector<Direct> direct_;
    Hashed overflow_;
    std::size_t size_ = 0;
};

}  // namespace engine
