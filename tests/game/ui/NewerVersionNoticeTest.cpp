// Progress stored by a newer version of the game: the player is told once,
// on screen, that it is kept and that this version cannot save over it; the
// file is the same when the game ends.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/platform/PreferenceJson.h"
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
