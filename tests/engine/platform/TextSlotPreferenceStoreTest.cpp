// The page's store: the same text as the file store in one slot, written
// only when something changed, and never losing what it cannot read.
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/platform/MemoryLog.h"
#include "engine/platform/MemoryTextSlot.h"
#include "engine/platform/PreferenceJson.h"
#include "engine/platform/TextSlotPreferenceStore.h"
#include "tests/engine/platform/NewerStoreText.h"

namespace engine {
namespace {

struct Store {
    MemoryLog log;
    MemoryTextSlot* slot = nullptr;
    std::unique_ptr<TextSlotPreferenceStore> prefs;

    explicit Store(std::optional<std::string> text = {}) {
        auto s = std::make_unique<MemoryTextSlot>();
        s->text = std::move(text);
        slot = s.get();
        prefs = std::make_unique<TextSlotPreferenceStore>(std::move(s), &log);
    }
};

TEST(TextSlotPreferenceStore, WritesTheFileStoresTextOnlyAfterAChange) {
    Store s;
    EXPECT_TRUE(s.prefs->WriteIfChanged());
    EXPECT_EQ(s.slot->writes, 0);  // a first start writes nothing
    s.prefs->SetInt("level", 3);
    s.prefs->SetFloat("volume", 0.5f);
    s.prefs->SetString("Stack_001", "selected");
    EXPECT_EQ(s.slot->writes, 0);  // a frame's changes wait for its end
    EXPECT_TRUE(s.prefs->changed());
    EXPECT_TRUE(s.prefs->WriteIfChanged());
    EXPECT_EQ(s.slot->writes, 1);
    ASSERT_TRUE(s.slot->text);
    EXPECT_EQ(*s.slot->text, PreferencesToJson(s.prefs->Entries()));
    // Setting what is stored, or deleting what is not there, is no change.
    s.prefs->SetInt("level", 3);
    s.prefs->SetString("Stack_001", "selected");
    s.prefs->DeleteKey("absent");
    EXPECT_FALSE(s.prefs->changed());
    s.prefs->WriteIfChanged();
    EXPECT_EQ(s.slot->writes, 1);
    s.prefs->DeleteKey("volume");
    s.prefs->Save();  // at once
    EXPECT_EQ(s.slot->writes, 2);

    // The next start reads it all back, typed.
    Store again(s.slot->text);
    EXPECT_EQ(again.prefs->GetInt("level"), 3);
    EXPECT_EQ(again.prefs->GetString("Stack_001"), "selected");
    EXPECT_FALSE(again.prefs->HasKey("volume"));
    EXPECT_FALSE(again.prefs->changed());
    EXPECT_TRUE(again.log.Lines().empty());
}

TEST(TextSlotPreferenceStore, AnUnreadableTextIsKeptAndTheStoreStartsEmpty) {
    for (const char* bad : {"{\"ints\": {\"level\": 3", "[1,2]", "not json at all"}) {
        Store s{std::string(bad)};
        EXPECT_EQ(s.prefs->Entries().size(), 0u) << bad;
        ASSERT_TRUE(s.slot->corrupt) << bad;
        EXPECT_EQ(*s.slot->corrupt, bad);
        EXPECT_TRUE(s.log.Contains("kept them as the corrupt copy")) << bad;
        // The slot itself is only written over once the player changes something.
        EXPECT_EQ(*s.slot->text, bad);
    }
}

TEST(TextSlotPreferenceStore, ANewerGamesTextIsNeverWrittenOver) {
    Store old;
    old.prefs->SetInt("level", 7);
    old.prefs->Save();
    const std::string newer = perch_test::AsNewerVersionWrites(*old.slot->text);
    ASSERT_TRUE(ParsePreferences(newer).newer());

    Store s{newer};
    EXPECT_FALSE(s.prefs->HasKey("level"));
    EXPECT_TRUE(s.log.Contains("from a newer game"));
    s.prefs->SetInt("level", 1);  // play goes on, in memory
    EXPECT_FALSE(s.prefs->WriteIfChanged());
    EXPECT_EQ(*s.slot->text, newer);
    EXPECT_EQ(s.slot->writes, 0);
}

TEST(TextSlotPreferenceStore, AFullQuotaIsLoggedOnceAndTheChangeWaitsForTheNextWrite) {
    Store s;
    s.slot->full = true;
    s.prefs->SetInt("coin", 20);
    EXPECT_FALSE(s.prefs->WriteIfChanged());
    s.prefs->SetInt("coin", 40);
    EXPECT_FALSE(s.prefs->WriteIfChanged());
    EXPECT_EQ(s.log.Lines().size(), 1u);
    EXPECT_TRUE(s.log.Contains("the storage quota is used up"));
    EXPECT_EQ(s.prefs->GetInt("coin"), 40);  // play goes on
    s.slot->full = false;
    EXPECT_TRUE(s.prefs->WriteIfChanged());
    Store again(s.slot->text);
    EXPECT_EQ(again.prefs->GetInt("coin"), 40);
}

}  // namespace
}  // namespace engine
