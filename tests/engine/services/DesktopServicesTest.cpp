// The desktop bundle wires each real service to the folders it was given.
#include "engine/services/DesktopServices.h"

#include <fstream>

#include <gtest/gtest.h>

#include "engine/services/HeadlessServices.h"
#include "tests/engine/platform/TempFolder.h"

namespace engine {
namespace {

TEST(DesktopServicesTest, UsesTheDataLevelsAndAssetFoldersItIsGiven) {
    perch_test::TempFolder folder;
    std::filesystem::create_directories(folder / "assets/Data");
    std::filesystem::create_directories(folder / "levels");
    // Each temporary stream closes at the end of its statement, so the contents are on disk before
    // the bundle loads them.
    std::ofstream(folder / "assets/Data/Info.json") << "info";
    std::ofstream(folder / "levels/level_3.json") << "{}";
    {
        // Names under Data/Levels are read from the levels folder instead of the assets:
        // Data/Levels/level_3 comes from levels/level_3.json, and assets/Data/Levels is never
        // created here.
        DesktopServices desktop({.dataFolder = folder / "data",
                                 .movedText = {"Data/Levels", folder / "levels"},
                                 .assetsRoot = folder / "assets",
                                 .seed = 5});
        Services services = desktop.services();
        services.prefs->SetInt("level", 2);
        ASSERT_TRUE(desktop.prefs.Flush());
        EXPECT_TRUE(std::filesystem::exists(folder / "data/prefs.json"));
        EXPECT_EQ(*services.text->Load("Data/Info").text, "info");
        EXPECT_EQ(*services.text->Load("Data/Levels/level_3").text, "{}");
        // A generator's draws depend on its seed and on how many came before, so both sides must
        // be at their first draw from seed 5.
        SeededRandom same(5);
        EXPECT_EQ(services.random->NextU64(), same.NextU64());
        EXPECT_GT(services.clock->LocalNowSeconds(), 1.6e9);
        EXPECT_FALSE(services.links->OpenUrl("file:///etc/passwd"));
    }
    // The first bundle has been destroyed with its scope, so the 2 can only come back through the
    // data folder they share.
    DesktopServices again({.dataFolder = folder / "data"});
    EXPECT_EQ(again.prefs.GetInt("level"), 2);
}

TEST(HeadlessServicesTest, EveryServiceIsThereAndTextFallsBackToTheAssets) {
    HeadlessServices headless(9);
    const Services services = headless.services();
    // The pointers have unrelated types; casting each to const void* lets one list hold them all.
    for (const void* service :
         {static_cast<const void*>(services.prefs), static_cast<const void*>(services.log),
          static_cast<const void*>(services.random), static_cast<const void*>(services.clock),
          static_cast<const void*>(services.network), static_cast<const void*>(services.links),
          static_cast<const void*>(services.text)}) {
        EXPECT_NE(service, nullptr);
    }
    EXPECT_EQ(services.random->NextU64(), SeededRandom(9).NextU64());
    // No asset file is written for this name, so the text must come from what was set in memory.
    headless.text.Set("Data/Levels/level_1", "mine");
    EXPECT_EQ(*services.text->Load("Data/Levels/level_1").text, "mine");
    EXPECT_EQ(headless.assets.root(), FileTextResources::DefaultRoot());
}

}  // namespace
}  // namespace engine
