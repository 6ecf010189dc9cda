// The record of one level file: how many branches are in play and the type of
// every bird, branch by branch, bottom perch first. Reading a level file and
// checking it against the board it will be set up on live here; choosing what
// to do with a level that fails the check is the caller's business.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct LevelParseResult;

struct LevelData {
    // Branches in play at the start, the two empty ones included.
    int numStack = 0;
    // Four types per filled branch, branch j's perch k at entry 4 * j + k.
    std::vector<int> birdType;

    static constexpr int kPerches = 4;
    // The fewest branches a level may use: one filled branch and the two empty ones.
    static constexpr int kMinBranches = 3;
    // The board of the game scene: 12 branches, 10 bird skins ("bird1" to "bird10").
    static constexpr int kBoardBranches = 12;
    static constexpr int kBirdSkins = 10;
    static constexpr int kMaxCountable = 1 << 20;
    // What a level text may hold before it is read into memory: the values
    // (numbers, texts, arrays and objects alike) and how deep arrays and
    // objects nest. A level uses a few dozen values, two deep.
    static constexpr std::size_t kMaxValues = 100000;
    static constexpr int kMaxNesting = 32;

    // Birds the level sets up: 4 × (numStack − 2). Entries after these are never read.
    // (Capped for a count no board could hold, so it never overflows.)
    int BirdCount() const {
        if (numStack < 2) return 0;
        return numStack > kMaxCountable ? kPerches * (kMaxCountable - 2)
                                        : kPerches * (numStack - 2);
    }

    // Empty when the level can be set up on a board of `maxBranches` branches
    // whose birds have `skinCount` skins (types 0 to skinCount − 1) and can be
    // won; otherwise a sentence that says what is wrong.
    std::string Validate(int maxBranches, int skinCount) const;

    // The level file text: {"numStack":n,"birdType":[...]}, the birds it sets up only.
    std::string ToJson() const;

    // Reads a level file's text and validates it. A valid result holds exactly
    // BirdCount() types: a longer list is read only that far.
    static LevelParseResult Parse(std::string_view text, int maxBranches, int skinCount);

    bool operator==(const LevelData&) const = default;
};

struct LevelParseResult {
    LevelData level;    // meaningful only when error is empty
    std::string error;  // empty when the text is a valid level

    bool ok() const { return error.empty(); }
};

}  // namespace game
