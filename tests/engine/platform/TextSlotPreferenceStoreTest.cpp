// The page's store: the same text as the file store, written only when
// something changed, with two older good copies, never losing what it cannot
// read, and never writing over what another tab stored.
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/platform/MemoryLog.h"
#include "engine/platform/MemoryTextSlots.h"
#include "engine/platform/PreferenceJson.h"
#include "engine/platform/TextSlotPreferenceStore.h"
#include "tests/engine/platform/NewerStoreText.h"

namespace engine {
namespace {

constexpr const char* kName = "perch.prefs";

struct Store {
    MemoryLog log;
    MemoryTextSlots* slots = nullptr;
    std::unique_ptr<TextSlotPreferenceStore> prefs;

    explicit Store(std::map<std::string, std::string> texts = {}) {
        auto s = std::make_unique<MemoryTextSlots>();
        s->texts = std::move(texts);
        slots = s.get();
        prefs = std::make_unique<TextSlotPreferenceStore>(std::move(s), kName, &log);
    }
    // Another start on the same slots.
    Store Again() const { return Store(slots->texts); }
    const std::string& Text(const std::string& name = kName) const { return slots->texts.at(name); }
};

std::string Record(int level) {
    return PreferencesToJson({{"level", PrefValue(level)}});
}

TEST(TextSlotPreferenceStore, WritesTheFileStoresTextOnlyAfterAChange) {
    Store s;
    EXPECT_TRUE(s.prefs->WriteIfChanged());
    EXPECT_EQ(s.slots->writes, 0);  // a first start writes nothing
    s.prefs->SetInt("level", 3);
    s.prefs->SetFloat("volume", 0.5f);
    s.prefs->SetString("Stack_001", "selected");
    EXPECT_EQ(s.slots->writes, 0);  // a frame's changes wait for its end
    EXPECT_TRUE(s.prefs->changed());
    EXPECT_TRUE(s.prefs->WriteIfChanged());
    EXPECT_EQ(s.slots->writes, 1);  // nothing older to keep yet
    EXPECT_EQ(s.Text(), PreferencesToJson(s.prefs->Entries()));
    // Setting what is stored, or deleting what is not there, is no change.
    s.prefs->SetInt("level", 3);
    s.prefs->SetString("Stack_001", "selected");
    s.prefs->DeleteKey("absent");
    EXPECT_FALSE(s.prefs->changed());
    s.prefs->WriteIfChanged();
    EXPECT_EQ(s.slots->writes, 1);
    s.prefs->DeleteKey("volume");
    s.prefs->Save();  // at once
    EXPECT_EQ(s.prefs->writes(), 2);

    // The next start reads it all back, typed.
    Store again = s.Again();
    EXPECT_EQ(again.prefs->GetInt("level"), 3);
    EXPECT_EQ(again.prefs->GetString("Stack_001"), "selected");
    EXPECT_FALSE(again.prefs->HasKey("volume"));
    EXPECT_FALSE(again.prefs->changed());
    EXPECT_TRUE(again.log.Lines().empty());
}

TEST(TextSlotPreferenceStore, KeepsTheTwoTextsBeforeTheLastWriteAsBackups) {
    Store s;
    for (int level = 1; level <= 4; ++level) {
        s.prefs->SetInt("level", level);
        ASSERT_TRUE(s.prefs->WriteIfChanged());
    }
    EXPECT_EQ(s.Text(), Record(4));
    EXPECT_EQ(s.Text(s.prefs->CopyName(1)), Record(3));
    EXPECT_EQ(s.Text(s.prefs->CopyName(2)), Record(2));
    EXPECT_EQ(s.prefs->CopyName(2), "perch.prefs.2");
}

// A damaged store text (each of these) is kept aside under a name of its own
// and the newest good backup is used, named in the log.
TEST(TextSlotPreferenceStore, ADamagedStoreResumesFromTheNewestGoodBackup) {
    std::string tampered = Record(9);
    tampered.replace(tampered.find("\"level\": 9"), 10,
                     "\"level\": 8");  // its checksum no longer matches
    const struct {
        const char* what;
        std::string damaged;
        std::optional<std::string> first, second;
        int level;  // what the game resumes from; -1: the defaults
        const char* line;
    } cases[] = {
        {"a tampered text, a good first backup", tampered, Record(4), Record(3), 4,
         "started from the backup \"perch.prefs.1\""},
        {"cut short, the first backup damaged too", "{\"ints\": {\"level\": 3", "[1,2]", Record(3),
         3, "started from the backup \"perch.prefs.2\""},
        {"not JSON, no backup", "not json at all", std::nullopt, std::nullopt, -1,
         "no good copy of the store; starting with defaults"},
    };
    for (const auto& c : cases) {
        std::map<std::string, std::string> texts = {
            {kName, c.damaged}, {"perch.prefs.corrupt-1", "an earlier damaged copy"}};
        if (c.first) texts["perch.prefs.1"] = *c.first;
        if (c.second) texts["perch.prefs.2"] = *c.second;
        Store s(texts);
        EXPECT_EQ(s.prefs->GetInt("level", -1), c.level) << c.what;
        EXPECT_TRUE(s.log.Contains(c.line)) << c.what;
        EXPECT_TRUE(s.log.Contains("kept it as \"perch.prefs.corrupt-2\"")) << c.what;
        EXPECT_EQ(s.Text("perch.prefs.corrupt-1"), "an earlier damaged copy") << c.what;
        EXPECT_EQ(s.Text("perch.prefs.corrupt-2"), c.damaged) << c.what;
        // The backup's values reach the store's own text at the next write;
        // the damaged text never becomes a backup.
        s.prefs->WriteIfChanged();
        if (c.level >= 0) {
            EXPECT_EQ(s.Text(), Record(c.level)) << c.what;
        }
        s.prefs->SetInt("coin", 5);
        ASSERT_TRUE(s.prefs->WriteIfChanged()) << c.what;
        for (int i = 1; i < TextSlotPreferenceStore::kCopies; ++i) {
            const auto backup = s.slots->Read(s.prefs->CopyName(i));
            if (backup) {
                EXPECT_NE(*backup, c.damaged) << c.what;
            }
        }
        Store again = s.Again();
        EXPECT_EQ(again.prefs->GetInt("coin"), 5) << c.what;
        EXPECT_TRUE(again.log.Lines().empty()) << c.what;
    }
}

TEST(TextSlotPreferenceStore, ANewerGamesTextIsNeverWrittenOver) {
    Store old;
    old.prefs->SetInt("level", 7);
    old.prefs->Save();
    const std::string newer = perch_test::AsNewerVersionWrites(old.Text());
    ASSERT_TRUE(ParsePreferences(newer).newer());

    Store s({{kName, newer}});
    EXPECT_FALSE(s.prefs->HasKey("level"));
    EXPECT_TRUE(s.log.Contains("from a newer game"));
    s.prefs->SetInt("level", 1);  // play goes on, in memory
    EXPECT_FALSE(s.prefs->WriteIfChanged());
    EXPECT_EQ(s.Text(), newer);
    EXPECT_EQ(s.slots->writes, 0);
}

// A full quota: said once, tried again at the next change (or a save), not
// at every frame.
TEST(TextSlotPreferenceStore, AFullQuotaIsLoggedOnceAndTriedAgainAtTheNextChange) {
    Store s;
    s.slots->full = true;
    s.prefs->SetInt("coin", 20);
    EXPECT_FALSE(s.prefs->WriteIfChanged());
    EXPECT_TRUE(s.prefs->failing());
    s.prefs->SetInt("coin", 40);
    EXPECT_FALSE(s.prefs->WriteIfChanged());
    EXPECT_EQ(s.log.Lines().size(), 1u);
    EXPECT_TRUE(s.log.Contains("the storage quota is used up"));
    EXPECT_EQ(s.prefs->GetInt("coin"), 40);  // play goes on
    s.slots->full = false;
    EXPECT_FALSE(s.prefs->WriteIfChanged());  // the next frames do not try
    EXPECT_EQ(s.slots->texts.count(kName), 0u);
    s.prefs->SetInt("coin", 45);
    EXPECT_TRUE(s.prefs->WriteIfChanged());
    EXPECT_FALSE(s.prefs->failing());
    EXPECT_TRUE(s.log.Contains("the preferences are stored again"));
    EXPECT_EQ(s.Again().prefs->GetInt("coin"), 45);
    // A save (the page going away) tries at once.
    s.slots->full = true;
    s.prefs->SetInt("coin", 50);
    EXPECT_FALSE(s.prefs->WriteIfChanged());
    s.slots->full = false;
    s.prefs->Save();
    EXPECT_FALSE(s.prefs->failing());
    EXPECT_EQ(s.Again().prefs->GetInt("coin"), 50);
}

// Two tabs on one store: the one that stored last keeps its progress; the
// other, which started before that, never writes its older values over it.
TEST(TextSlotPreferenceStore, AnotherTabsNewerProgressIsNeverWrittenOver) {
    Store a;
    a.prefs->SetInt("level", 1);
    ASSERT_TRUE(a.prefs->WriteIfChanged());
    Store b = a.Again();
    a.prefs->SetInt("level", 3);
    a.prefs->SetInt("coin", 40);
    ASSERT_TRUE(a.prefs->WriteIfChanged());
    // One localStorage under both tabs: b sees what a stored. b started at
    // level 1 and wins it: its write would bring a back to level 2.
    b.slots->texts = a.slots->texts;
    b.prefs->SetInt("level", 2);
    b.prefs->SetInt("coin", 20);
    EXPECT_FALSE(b.prefs->WriteIfChanged());
    EXPECT_TRUE(b.prefs->elsewhere());
    EXPECT_TRUE(b.log.Contains("another tab of the game has stored its progress"));
    EXPECT_EQ(b.Text(), a.Text());
    b.prefs->SetInt("coin", 25);  // nor later
    b.prefs->Save();
    EXPECT_EQ(b.Again().prefs->GetInt("level"), 3);
    EXPECT_EQ(b.Again().prefs->GetInt("coin"), 40);

    // While the page says another tab holds the store, nothing is written.
    Store held = a.Again();
    held.slots->held = true;
    held.prefs->SetInt("coin", 1);
    EXPECT_FALSE(held.prefs->WriteIfChanged());
    EXPECT_TRUE(held.log.Contains("the game is open in another tab"));
    EXPECT_EQ(held.Again().prefs->GetInt("coin"), 40);
}

}  // namespace
}  // namespace engine
