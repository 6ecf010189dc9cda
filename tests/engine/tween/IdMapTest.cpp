// The object-keyed map under the tween registry and the by-target lists:
// keys of one object slot from different generations (a destroyed object's
// entry kept while its slot's next object is filed) stay apart, and a long
// random run of inserts, sets and erases agrees with std::map throughout.
#include "engine/tween/IdMap.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <utility>

namespace engine {
namespace {

TEST(IdMap, KeysOfOneSlotFromDifferentGenerationsStayApart) {
    IdMap map;
    const ObjectId old{7, 1}, next{7, 2}, other{8, 1};
    map.Set(old, 10);
    map.Set(next, 20);
    map.Set(other, 30);
    EXPECT_EQ(map.size(), 3u);
    EXPECT_EQ(map.Get(old), 10u);
    EXPECT_EQ(map.Get(next), 20u);
    EXPECT_EQ(map.Get(ObjectId{7, 3}), IdMap::kNone);
    // Dropping the earlier object's entry leaves the later one's, and back.
    EXPECT_TRUE(map.Erase(old));
    EXPECT_FALSE(map.Erase(old));
    EXPECT_EQ(map.Get(next), 20u);
    map.Set(old, 11);
    EXPECT_TRUE(map.Erase(next));
    EXPECT_EQ(map.Get(old), 11u);
    EXPECT_EQ(map.Get(next), IdMap::kNone);
    // Found or made in one step: made once, then found.
    const IdMap::Inserted made = map.Insert(ObjectId{9, 4});
    ASSERT_NE(made.value, nullptr);
    EXPECT_TRUE(made.added);
    *made.value = 40;
    const IdMap::Inserted found = map.Insert(ObjectId{9, 4});
    EXPECT_FALSE(found.added);
    EXPECT_EQ(*found.value, 40u);
    // The null handle is never stored.
    map.Set(ObjectId{}, 1);
    EXPECT_EQ(map.Insert(ObjectId{}).value, nullptr);
    EXPECT_EQ(map.Get(ObjectId{}), IdMap::kNone);
    EXPECT_EQ(map.size(), 3u);
    map.Clear();
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(map.Get(other), IdMap::kNone);
}

TEST(IdMap, AgreesWithAnOrderedMapOverALongRandomRun) {
    std::mt19937 rng(5);
    IdMap map;
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> model;
    for (int step = 0; step < 20000; ++step) {
        // Few slots and generations, so that keys share slots often.
        const ObjectId key{std::uint32_t(1 + rng() % 40), std::uint32_t(rng() % 4)};
        const auto k = std::make_pair(key.index, key.generation);
        switch (rng() % 3) {
            case 0: {
                const std::uint32_t value = std::uint32_t(rng() % 1000);
                map.Set(key, value);
                model[k] = value;
                break;
            }
            case 1:
                EXPECT_EQ(map.Erase(key), model.erase(k) == 1);
                break;
            default: {
                const auto it = model.find(k);
                EXPECT_EQ(map.Get(key), it == model.end() ? IdMap::kNone : it->second);
            }
        }
        ASSERT_EQ(map.size(), model.size()) << "after step " << step;
    }
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> listed;
    map.ForEach([&](ObjectId key, std::uint32_t value) {
        EXPECT_TRUE(listed.emplace(std::make_pair(key.index, key.generation), value).second);
    });
    EXPECT_EQ(listed, model);
}

}  // namespace
}  // namespace engine
