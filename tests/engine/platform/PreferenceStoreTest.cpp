// What every preference store promises, checked on the memory store and on
// the file store alike.
#include <climits>
#include <cmath>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "engine/platform/MemoryLog.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/MemoryTextSlots.h"
#include "engine/platform/posix/JsonFilePreferenceStore.h"
#include "tests/engine/platform/TempFolder.h"

namespace engine {
namespace {

// Pairs a label with a factory, so the same test bodies run against each store listed at the end.
// GoogleTest builds a new fixture for each test and each kind: the factory gets that fixture's
// folder and log, and the tests then work only through the returned IPreferenceStore.
struct StoreKind {
    // Becomes the last part of the test's name, so it must be unique in the list and hold only
    // characters GoogleTest allows there.
    const char* name;
    std::function<std::unique_ptr<IPreferenceStore>(const std::filesystem::path&, ILog*)> make;
};

class PreferenceStoreTest : public ::testing::TestWithParam<StoreKind> {
protected:
    // Declaration order matters: folder and log must exist before the factory in store's
    // initialiser uses them, and they are destroyed after the store that was given them.
    perch_test::TempFolder folder;
    MemoryLog log;
    std::unique_ptr<IPreferenceStore> store = GetParam().make(folder.path(), &log);
};

TEST_P(PreferenceStoreTest, ValuesKeepTheirTypeAndDefaultsCoverAbsentOrOtherTypes) {
    EXPECT_FALSE(store->HasKey("level"));
    EXPECT_EQ(store->GetInt("level"), 0);
    EXPECT_EQ(store->GetInt("music", 1), 1);
    EXPECT_EQ(store->GetString("Rated", "none"), "none");

    store->SetInt("level", 3);
    store->SetFloat("volume", 0.75f);
    store->SetString("Stack_001", "selected");
    EXPECT_TRUE(store->HasKey("level"));
    // Defaults in these reads differ from the stored values, so a read that fell back to its
    // default would fail.
    EXPECT_EQ(store->GetInt("level", -1), 3);
    EXPECT_EQ(store->GetFloat("volume", -1), 0.75f);
    EXPECT_EQ(store->GetString("Stack_001"), "selected");
    // A key read as another type gives the default.
    EXPECT_EQ(store->GetInt("Stack_001", 9), 9);
    // No conversion between number types: the stored int 3 is not read as 3.0f.
    EXPECT_EQ(store->GetFloat("level", 2.5f), 2.5f);
    EXPECT_EQ(store->GetString("volume", "x"), "x");

    // Setting another type replaces the value and its type.
    store->SetString("level", "high");
    EXPECT_EQ(store->GetInt("level", -1), -1);
    EXPECT_EQ(store->GetString("level"), "high");
}

TEST_P(PreferenceStoreTest, DeleteAndListEntriesSortedByKey) {
    store->SetInt("numUndo", 5);
    // Set before the other remaining key, so insertion order would fail below; INT_MIN also checks
    // the low end of int.
    store->SetInt("coin", INT_MIN);
    store->SetString("BackGround_006", "selected");
    store->DeleteKey("numUndo");
    store->DeleteKey("never-there");
    EXPECT_FALSE(store->HasKey("numUndo"));

    const std::vector<PrefEntry> entries = store->Entries();
    ASSERT_EQ(entries.size(), 2u);
    // Order is by character code, not alphabetical regardless of case: 'B' (0x42) comes before 'c'
    // (0x63).
    EXPECT_EQ(entries[0].key, "BackGround_006");
    EXPECT_EQ(entries[0].value, PrefValue{std::string("selected")});
    EXPECT_EQ(entries[1].key, "coin");
    EXPECT_EQ(entries[1].value, PrefValue{INT_MIN});

    store->DeleteAll();
    EXPECT_TRUE(store->Entries().empty());
}

TEST_P(PreferenceStoreTest, RefusesValuesThatCouldNotComeBackUnchanged) {
    store->SetString("name", "kept");
    // A refused write leaves the earlier value in place instead of clearing it.
    store->SetString("name", "bad \xC3");  // cut-off UTF-8
    // Keys are checked as well as values; the byte 0xFF cannot occur in UTF-8.
    store->SetString("\xFF", "x");
    store->SetFloat("speed", std::nanf(""));
    store->SetFloat("speed", INFINITY);
    EXPECT_EQ(store->GetString("name"), "kept");
    EXPECT_FALSE(store->HasKey("\xFF"));
    EXPECT_FALSE(store->HasKey("speed"));
    // One line per refusal: two strings and two floats; the valid first write logs nothing.
    EXPECT_EQ(log.Lines().size(), 4u);
    EXPECT_TRUE(log.Contains("not valid UTF-8"));
    EXPECT_TRUE(log.Contains("not a finite number"));
    // Real UTF-8 is fine.
    store->SetString("title", "Chim \xC4\x91\xE1\xBA\xADu");
    EXPECT_EQ(store->GetString("title"), "Chim \xC4\x91\xE1\xBA\xADu");
}

INSTANTIATE_TEST_SUITE_P(
    Stores, PreferenceStoreTest,
    ::testing::Values(StoreKind{"Memory",
                                [](const std::filesystem::path&, ILog* log) {
                                    return std::make_unique<MemoryPreferenceStore>(log);
                                }},
                      StoreKind{"TextSlot",
                                [](const std::filesystem::path&, ILog* log) {
                                    return std::make_unique<TextSlotPreferenceStore>(
                                        std::make_unique<MemoryTextSlots>(), "prefs", log);
                                }},
                      StoreKind{"JsonFile",
                                [](const std::filesystem::path& dir, ILog* log) {
                                    // Only this kind uses the folder.
                                    return std::make_unique<JsonFilePreferenceStore>(
                                        JsonFileStoreOptions{.folder = dir, .log = log});
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
