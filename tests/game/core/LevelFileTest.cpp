// The level file's name, the one way the game, its tools and the bench spell
// it: level N is "level_N.json", the text resource "Data/Levels/level_N".
#include "game/core/LevelFile.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(LevelFileTest, LevelNIsLevelNJsonInTheLevelsFolder) {
    EXPECT_EQ(LevelFileName(1), "level_1.json");
    EXPECT_EQ(LevelFileName(300), "level_300.json");
    EXPECT_EQ(LevelResourcePath(1), "Data/Levels/level_1");
    // The expected path is built from the folder constant, so the constant and the path function
    // cannot drift apart unnoticed.
    EXPECT_EQ(LevelResourcePath(42), std::string(kLevelResourceFolder) + "/level_42");
    // Round trip across the step from one digit to two (9, 10) and up to five digits: reading a
    // built name gives its level back.
    for (const int level : {1, 9, 10, 300, 99999})
        EXPECT_EQ(LevelOfFileName(LevelFileName(level)), level);
}

TEST(LevelFileTest, OnlyLevelFileNamesHaveALevel) {
    struct Case {
        const char* name;
        std::optional<int> level;
    };
    // A name counts only if it is exactly what LevelFileName would write. "level_07.json" is
    // refused because level 7 is spelled "level_7.json", and 99999999999 because it does not fit a
    // 32-bit int.
    const Case cases[] = {
        {"level_7.json", 7},
        {"level_12.json", 12},
        {"level_0.json", std::nullopt},
        {"level_07.json", std::nullopt},
        {"level_-1.json", std::nullopt},
        {"level_.json", std::nullopt},
        {"level_7.json.tmp", std::nullopt},
        {"level_7.jsonx", std::nullopt},
        {"Level_7.json", std::nullopt},
        {"level_7", std::nullopt},
        {"level_7x.json", std::nullopt},
        {"level_99999999999.json", std::nullopt},
        {"solutions.json", std::nullopt},
        {"", std::nullopt},
    };
    // The streamed name tells which row failed, and the remaining rows still run.
    for (const Case& c : cases) EXPECT_EQ(LevelOfFileName(c.name), c.level) << c.name;
}

}  // namespace
}  // namespace game
