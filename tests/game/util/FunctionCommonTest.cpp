/*
 * Exercises the list helpers of FunctionCommon, which shuffle a copy, swap two elements in place
 * or copy a list, and then the route by which a spawned object is told of its spawning. The
 * fixture sets an engine on headless services, so refused swaps can be counted in the log and
 * objects can be created. CountingSpawn overrides the hook that the last test reaches through the
 * ISpawn interface.
 */
#include "game/util/FunctionCommon.h"

#include <algorithm>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/services/HeadlessServices.h"
#include "game/util/SpawnObject.h"

namespace game {
namespace {

class FunctionCommonTest : public ::testing::Test {
protected:
    engine::HeadlessServices services;
    engine::Engine engine{services.services()};
};

TEST_F(FunctionCommonTest, SwapGivesEveryOrderAndLeavesTheInputAlone) {
    const std::vector<std::string> abc = {"a", "b", "c"};
    std::map<std::vector<std::string>, int> orders;
    for (int i = 0; i < 600; ++i) {
        std::vector<std::string> shuffled = FunctionCommon<std::string>::Swap(abc);
        ASSERT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), abc.begin(), abc.end()));
        ++orders[shuffled];
    }
    EXPECT_EQ(abc, (std::vector<std::string>{"a", "b", "c"}));
    // Three items have 3! = 6 orders.
    ASSERT_EQ(orders.size(), 6u);
    for (const auto& [order, count] : orders) EXPECT_GT(count, 60);  // about 100 each
    EXPECT_TRUE(FunctionCommon<int>::Swap({}).empty());
}

TEST_F(FunctionCommonTest, SwapIndexSwapsInPlaceAndRefusesIndexesOutsideTheList) {
    std::vector<int> list = {1, 2, 3};
    // The returned reference is the caller's own list, not a copy.
    EXPECT_EQ(&FunctionCommon<int>::SwapIndex(list, 0, 2), &list);
    EXPECT_EQ(list, (std::vector<int>{3, 2, 1}));
    FunctionCommon<int>::SwapIndex(list, 1, 1);
    EXPECT_EQ(list, (std::vector<int>{3, 2, 1}));
    // Index 3 is one past the end of three items. Each refused call logs one line, and the swap of
    // 1 with 1 logs none.
    FunctionCommon<int>::SwapIndex(list, 0, 3);
    FunctionCommon<int>::SwapIndex(list, -1, 0);
    EXPECT_EQ(list, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(services.log.Lines().size(), 2u);
}

TEST_F(FunctionCommonTest, CopiesAreSeparateLists) {
    std::vector<int> list = {4, 5};
    std::vector<int> copy = FunctionCommon<int>::CloneList(list);
    copy.push_back(6);
    EXPECT_EQ(list, (std::vector<int>{4, 5}));
    const int array[] = {7, 8, 9};
    EXPECT_EQ(FunctionCommon<int>::ArrayToList(array), (std::vector<int>{7, 8, 9}));
}

class CountingSpawn : public engine::ComponentOf<CountingSpawn, SpawnObject> {
public:
    void SpawnDone() override { ++spawned; }
    int spawned = 0;
};

TEST_F(FunctionCommonTest, ASpawnedObjectHearsOfItThroughSpawnDone) {
    auto* spawn = engine.CreateObject("Spawn")->AddComponent<CountingSpawn>();
    ISpawn<SpawnObject>& listener = *spawn;
    // Called through the interface, the notice must still arrive at the derived override.
    listener.OnSpawnDone(spawn);
    EXPECT_EQ(spawn->spawned, 1);
    auto* copy = engine.Instantiate(*spawn);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->spawned, 1);  // a clone keeps its own class
}

}  // namespace
}  // namespace game
