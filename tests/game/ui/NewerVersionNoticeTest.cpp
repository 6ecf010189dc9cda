// Progress stored by a newer version of the game: the player is told once,
// on screen, that it is kept and that this version cannot save over it; the
// file is the same when the game ends.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/platform/PreferenceJson.h"
#include "engine/platform/posix/JsonFilePreferenceStore.h"
#include "game/ui/NewerVersionNotice.h"
#include "tests/engine/platform/NewerStoreText.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/game/GameFixture.h"

namespace {

constexpr const char* kPanel = "Canvas/NewerVersionNotice/Panel";

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(NewerVersionNoticeTest, IsShownOnceAtTheStartAndTheNewerStoreIsKept) {
    perch_test::TempFolder data;
    const std::string newer =
        perch_test::AsNewerVersionWrites(engine::PreferencesToJson({{"level", 9}, {"coin", 500}}));
    std::ofstream(data / "prefs.json", std::ios::binary) << newer;
    {
        perch_test::GameFixture game({.dataFolder = data.path(), .scene = {}});
        game.Start();
        EXPECT_TRUE(game.Shown(kPanel));
        EXPECT_EQ(game.prefs().GetInt("level"), 0);  // this run starts from the first level
        game.Tap(std::string(kPanel) + "/Card/BtnOk");
        game.Frames(2);
        EXPECT_FALSE(game.Shown(kPanel));
        game.Seconds(5);
        EXPECT_FALSE(game.Shown(kPanel));
    }
    EXPECT_EQ(ReadFile(data / "prefs.json"), newer);
}

// A newer version of the game saves the store while this one plays: the
// notice comes as soon as the store finds it (its next save), once.
TEST(NewerVersionNoticeTest, IsShownWhenANewerVersionSavesTheStoreWhileTheGamePlays) {
    perch_test::TempFolder data;
    std::ofstream(data / "prefs.json", std::ios::binary)
        << engine::PreferencesToJson({{"level", 4}, {"coin", 50}});
    const std::string newer =
        perch_test::AsNewerVersionWrites(engine::PreferencesToJson({{"level", 9}, {"coin", 500}}));
    {
        perch_test::GameFixture game({.dataFolder = data.path(), .scene = {}});
        game.Start();
        EXPECT_FALSE(game.Shown(kPanel));
        auto& store = dynamic_cast<engine::JsonFilePreferenceStore&>(game.prefs());
        ASSERT_TRUE(store.Flush());
        // Saved whole, as a game saves it.
        std::ofstream(data / "newer.tmp", std::ios::binary) << newer;
        std::filesystem::rename(data / "newer.tmp", data / "prefs.json");
        game.prefs().SetInt("coin", 60);
        EXPECT_FALSE(store.Flush());
        game.Frames(2);
        EXPECT_TRUE(game.Shown(kPanel));
        EXPECT_EQ(game.prefs().GetInt("coin"), 60);
        game.Tap(std::string(kPanel) + "/Card/BtnOk");
        game.Frames(2);
        EXPECT_FALSE(game.Shown(kPanel));
        game.prefs().SetInt("coin", 70);
        game.Seconds(1);
        EXPECT_FALSE(game.Shown(kPanel));
    }
    EXPECT_EQ(ReadFile(data / "prefs.json"), newer);
}

TEST(NewerVersionNoticeTest, IsNotShownForThisVersionsStoreNorForAFirstStart) {
    perch_test::TempFolder data;
    for (bool stored : {false, true}) {
        if (stored) {
            std::ofstream(data / "prefs.json", std::ios::binary)
                << engine::PreferencesToJson({{"level", 4}});
        }
        perch_test::GameFixture game({.dataFolder = data.path(), .scene = {}});
        game.Start();
        EXPECT_FALSE(game.Shown(kPanel)) << stored;
    }
}

}  // namespace
