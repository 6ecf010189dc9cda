// Random draws from a caller's list that do not repeat an item before the
// others have had their turn. The picker remembers each list it is handed, by
// the list's own identity, with a snapshot of its items as they were on the
// first draw: hand the same list again on every draw.
//
// A list the picker is to remember is a RandomList: a list of items that
// carries an identity of its own, given when it is made and never given to
// another list. So a list made anew (a scene loaded again, a playlist built
// again) starts a draw state of its own even where an old list's memory lived,
// and the state goes when its list goes.
//
// Two families of draws, each with its own state per list:
//  - use counts (GetRandom): every item once, in random order, then again;
//  - a pool (GetRandomSingle, GetRandomList, ...): items are taken out of a
//    pool that refills when empty.
// One table per element type T; the generator is the engine's.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "game/util/Debug.h"
#include "game/util/GameServices.h"

namespace game {

template <class T>
class RandomSingleObject;

// A list of items with an identity of its own for the picker. A copy, or a list
// given new contents by assignment, is another list; a moved list keeps its
// identity and draw state. Items added or removed in place are not seen by the
// picker until the list is forgotten (see RandomSingleObject).
template <class T>
class RandomList : public std::vector<T> {
public:
    RandomList() : id_(NextId()) {}
    RandomList(std::initializer_list<T> items) : std::vector<T>(items), id_(NextId()) {}
    explicit RandomList(std::vector<T> items) : std::vector<T>(std::move(items)), id_(NextId()) {}
    RandomList(const RandomList& other) : std::vector<T>(other), id_(NextId()) {}
    RandomList(RandomList&& other) noexcept
        : std::vector<T>(std::move(other)), id_(std::exchange(other.id_, NextId())) {}
    RandomList& operator=(const RandomList& other) {
        if (this != &other) {
            Forget();
            std::vector<T>::operator=(other);
            id_ = NextId();
        }
        return *this;
    }
    RandomList& operator=(RandomList&& other) noexcept {
        if (this != &other) {
            Forget();
            std::vector<T>::operator=(std::move(other));
            id_ = std::exchange(other.id_, NextId());
        }
        return *this;
    }
    ~RandomList() { Forget(); }

    std::uint64_t id() const { return id_; }

private:
    static std::uint64_t NextId() {
        static std::uint64_t next = 0;
        return ++next;
    }
    void Forget();

    std::uint64_t id_;
};

template <class T>
class RandomSingleObject {
public:
    RandomSingleObject() = delete;

    struct ObjRandomStatus {
        T obj;
        bool used = false;  // set on a draw, cleared by ManuaRefesh; no draw reads it
        std::int32_t countUsed = 0;
    };

    // --- use-count draws ---
    static T GetRandom(const RandomList<T>& listInput) {
        Slot& slot = ConvertListToListObject(listInput);
        if (!slot.records) {
            slot.records.emplace();
            for (const T& item : listInput) slot.records->push_back(ObjRandomStatus{item});
        }
        return GetRandomRemainOnDic(listInput);
    }

    // One of the least drawn items, chosen uniformly.
    static T GetRandomRemainOnDic(const RandomList<T>& listInput) {
        Slot* slot = Find(listInput);
        if (!slot || !slot->records) return GetRandom(listInput);
        std::vector<ObjRandomStatus>& records = *slot->records;
        if (records.empty()) return Nothing("GetRandom");
        std::int32_t least = records.front().countUsed;
        for (const ObjRandomStatus& record : records) least = std::min(least, record.countUsed);
        std::vector<ObjRandomStatus*> group;
        for (ObjRandomStatus& record : records) {
            if (record.countUsed == least) group.push_back(&record);
        }
        ObjRandomStatus& chosen =
            *group[static_cast<std::size_t>(Draw(0, static_cast<int>(group.size())))];
        chosen.used = true;
        ++chosen.countUsed;
        return chosen.obj;
    }

    static void ManuaRefesh(const RandomList<T>& listInput) {
        Slot* slot = Find(listInput);
        if (!slot || !slot->records) return;
        for (ObjRandomStatus& record : *slot->records) record.used = false;
    }

    // --- pool draws ---
    static T GetRandomSingle(const RandomList<T>& listObject) {
        return GetRandomObject(ConvertListToListObject(listObject));
    }

    // `count` items with as few repeats as possible; the pool carries over
    // to the next call. Asking for more items than the list has distinct
    // items stops early, with an error line.
    static std::vector<T> GetRandomList(int count, const RandomList<T>& lisInput) {
        std::vector<T> result;
        bool exclude = false;
        for (int i = 0; i < count; ++i) {
            if (!exclude) {
                result.push_back(GetRandomSingle(lisInput));
                if (CheckIsLastObjInPool(lisInput)) {
                    ManualReFill(lisInput);
                    exclude = true;
                }
            } else {
                std::optional<T> item = TryGetRandomException(result, lisInput);
                if (!item) {
                    Nothing("GetRandomList");
                    break;
                }
                RemoveInTemp(lisInput, *item);
                result.push_back(std::move(*item));
            }
        }
        return result;
    }

    // A random item of ListObj that listEx does not hold; T{} (with an error
    // line) when every item is excluded.
    static T GetRandomException(const std::vector<T>& listEx, const std::vector<T>& ListObj) {
        std::optional<T> item = TryGetRandomException(listEx, ListObj);
        return item ? std::move(*item) : Nothing("GetRandomException");
    }

    static void RemoveInTemp(const RandomList<T>& ListObj, const T& obj) {
        Slot* slot = Find(ListObj);
        if (!slot) {
            Debug::Log("khong co list nay trong danh sach quan ly");
            return;
        }
        if (slot->pool) RemoveFirst(*slot->pool, obj);
    }

    static bool CheckIsLastObjInPool(const RandomList<T>& listObject) {
        const Slot* slot = Find(listObject);
        return slot && slot->pool && slot->pool->empty();
    }

    static void AddObjectToTempList(const T& Object, const RandomList<T>& listObject) {
        AddObjectToTemp(ConvertListToListObject(listObject), Object);
    }

    static void ManualReFill(const RandomList<T>& listObject) {
        Slot* slot = Find(listObject);
        if (slot && slot->pool) *slot->pool = slot->snapshot;
    }

    // --- housekeeping ---
    // Forgets a list that has a draw state; a list seen without one stays.
    static void Remove(const RandomList<T>& listObject) {
        auto it = Table().find(listObject.id());
        if (it != Table().end() && (it->second.records || it->second.pool)) Table().erase(it);
    }
    static void FreeDictionary() { Table().clear(); }

    // --- for tests and the control protocol ---
    static bool Knows(const RandomList<T>& list) { return Find(list) != nullptr; }
    static const std::vector<ObjRandomStatus>* Records(const RandomList<T>& list) {
        const Slot* slot = Find(list);
        return slot && slot->records ? &*slot->records : nullptr;
    }
    static const std::vector<T>* Pool(const RandomList<T>& list) {
        const Slot* slot = Find(list);
        return slot && slot->pool ? &*slot->pool : nullptr;
    }

private:
    struct Slot {
        std::vector<T> snapshot;  // the caller's list as it was when first seen
        std::optional<std::vector<ObjRandomStatus>> records;
        std::optional<std::vector<T>> pool;
    };

    friend class RandomList<T>;

    // Kept for the whole run (never destroyed), so a list that outlives the
    // other statics can still forget itself.
    static std::map<std::uint64_t, Slot>& Table() {
        static auto* table = new std::map<std::uint64_t, Slot>;
        return *table;
    }
    static void Forget(std::uint64_t id) { Table().erase(id); }

    static Slot* Find(const RandomList<T>& list) {
        auto it = Table().find(list.id());
        return it == Table().end() ? nullptr : &it->second;
    }

    static Slot& ConvertListToListObject(const RandomList<T>& listSource) {
        if (Slot* slot = Find(listSource)) return *slot;
        return Table()
            .emplace(listSource.id(), Slot{listSource, std::nullopt, std::nullopt})
            .first->second;
    }

    static T GetRandomObject(Slot& slot) {
        if (!slot.pool) slot.pool.emplace();
        std::vector<T>& pool = ReFill(*slot.pool, slot.snapshot);
        if (pool.empty()) return Nothing("GetRandomSingle");
        const int size = static_cast<int>(pool.size());
        const T item = pool[static_cast<std::size_t>(DrawWide(size))];
        RemoveFirst(pool, item);
        return item;
    }

    static std::vector<T>& ReFill(std::vector<T>& listTarget, const std::vector<T>& listSource) {
        if (listTarget.empty())
            listTarget.insert(listTarget.end(), listSource.begin(), listSource.end());
        return listTarget;
    }

    static void AddObjectToTemp(Slot& slot, const T& obj) {
        if (!slot.pool) {
            Debug::Log("list not remain");
            return;
        }
        slot.pool->push_back(obj);
    }

    static std::optional<T> TryGetRandomException(const std::vector<T>& listEx,
                                                  const std::vector<T>& ListObj) {
        std::vector<const T*> candidates;
        for (const T& item : ListObj) {
            if (std::find(listEx.begin(), listEx.end(), item) == listEx.end()) {
                candidates.push_back(&item);
            }
        }
        if (candidates.empty()) return std::nullopt;
        return *candidates[static_cast<std::size_t>(DrawWide(static_cast<int>(candidates.size())))];
    }

    static void RemoveFirst(std::vector<T>& list, const T& obj) {
        auto it = std::find(list.begin(), list.end(), obj);
        if (it != list.end()) list.erase(it);
    }

    static int Draw(int min, int max) { return GameServices::Random().RangeInt(min, max); }
    // r from [0, 100 × size), taken modulo size.
    static int DrawWide(int size) {
        const long long wide = 100LL * size;
        return Draw(0, wide > 0x7FFFFFFF ? size : static_cast<int>(wide)) % size;
    }

    // What a draw with nothing to draw from gives.
    static T Nothing(const char* operation) {
        Debug::LogError(std::string("[RandomSingleObject] ") + operation +
                        ": there is nothing to draw");
        return T{};
    }
};

template <class T>
void RandomList<T>::Forget() {
    RandomSingleObject<T>::Forget(id_);
}

}  // namespace game
