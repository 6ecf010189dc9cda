// A store file damaged on disk in every way we could think of: each damage is
// seen, named in the log, the damaged file is kept aside, and the newest
// good copy is used on the same start. Nothing the player had is lost
// silently, and the good copies are never replaced by the damaged one.
#include <random>

#include <gtest/gtest.h>

#include "engine/platform/MemoryLog.h"
#include "engine/platform/PreferenceJson.h"
#include "engine/platform/posix/JsonFilePreferenceStore.h"
#include "engine/platform/posix/MemoryFileLayer.h"

namespace engine {
namespace {

const std::filesystem::path kFolder = "/data/perch";

// Three saved generations: level 8, then 9, then 10 (with 200 coins).
class DamagedStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int level : {8, 9, 10}) {
            // Only the flush saves: a writer that saved each change on its
            // own would make a generation of a level without its coins.
            auto store = Open(nullptr, std::chrono::hours(1));
            store->SetInt("level", level);
            store->SetInt("coin", level * 20);
            store->SetString("Stack_001", "selected");
            ASSERT_TRUE(store->Flush());
        }
        newest = *files.Contents(kFolder / "prefs.json");
        ASSERT_EQ(Open(nullptr)->startedFrom(), 0);
    }

    std::unique_ptr<JsonFilePreferenceStore> Open(
        ILog* log, std::chrono::milliseconds writeDelay = std::chrono::milliseconds(0)) {
        return std::make_unique<JsonFilePreferenceStore>(
            JsonFileStoreOptions{.folder = kFolder,
                                 .log = log,
                                 .writeDelay = writeDelay,
                                 .files = &files,
                                 .progressKeys = {"level", "coin"}});
    }

    // Starts the store on `damaged` in place of the newest copy and checks
    // that it either holds the newest values (the damage changed nothing
    // that counts) or saw the damage, said so and took the backup.
    void ExpectSeenOrHarmless(const std::string& damaged, const std::string& what) {
        files.Put(kFolder / "prefs.json", damaged);
        MemoryLog log;
        auto store = Open(&log);
        const bool harmless = ParsePreferences(damaged).ok();
        if (harmless) {
            EXPECT_EQ(store->GetInt("level"), 10) << what;
            EXPECT_EQ(ParsePreferences(damaged).entries, ParsePreferences(newest).entries) << what;
        } else {
            EXPECT_EQ(store->GetInt("level"), 9) << what;
            EXPECT_EQ(store->GetInt("coin"), 180) << what;
            EXPECT_EQ(store->startedFrom(), 1) << what;
            EXPECT_TRUE(log.Contains("cannot read " + (kFolder / "prefs.json").string())) << what;
            EXPECT_TRUE(log.Contains("started from the backup")) << what;
            ASSERT_FALSE(store->keptCorruptFile().empty()) << what;
            EXPECT_EQ(files.Contents(store->keptCorruptFile()), damaged) << what;
        }
        // Put the newest copy back for the next case.
        store.reset();
        files.Put(kFolder / "prefs.json", newest);
        for (const std::string& name : files.List(kFolder).names) {
            if (name.find(".corrupt-") != std::string::npos) files.Unlink(kFolder / name);
        }
        ASSERT_TRUE(files.Contents(kFolder / "prefs.json.bak").has_value());
        ASSERT_EQ(ParsePreferences(*files.Contents(kFolder / "prefs.json.bak")).ok(), true);
    }

    MemoryFileLayer files;
    std::string newest;
};

TEST_F(DamagedStoreTest, ACutAtEveryOffsetIsSeenAndTheBackupTakesOver) {
    for (std::size_t cut = 0; cut + 1 < newest.size(); ++cut) {
        ExpectSeenOrHarmless(newest.substr(0, cut), "cut at " + std::to_string(cut));
        if (HasFatalFailure() || HasNonfatalFailure()) return;
    }
}

TEST_F(DamagedStoreTest, EverySingleByteChangeIsSeenOrChangesNothing) {
    for (std::size_t at = 0; at < newest.size(); ++at) {
        for (const int delta : {1, 0x41, 0x80}) {
            std::string damaged = newest;
            damaged[at] = static_cast<char>(static_cast<unsigned char>(damaged[at]) + delta);
            ExpectSeenOrHarmless(damaged,
                                 "byte " + std::to_string(at) + " +" + std::to_string(delta));
            if (HasFatalFailure() || HasNonfatalFailure()) return;
        }
    }
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST_F(DamagedStoreTest, RenamedSectionsEmptyObjectsAndWrongTypesAreSeen) {
    const std::vector<std::pair<std::string, std::string>> damages = {
        {"ints renamed", Replaced(newest, "\"ints\"", "\"vnts\"")},
        {"strings renamed", Replaced(newest, "\"strings\"", "\"strinks\"")},
        {"floats renamed", Replaced(newest, "\"floats\"", "\"flogts\"")},
        {"checksum renamed", Replaced(newest, "\"checksum\"", "\"chacksum\"")},
        {"format renamed", Replaced(newest, "\"format\"", "\"farmat\"")},
        {"empty object", "{}"},
        {"empty file", ""},
        {"level to text", Replaced(newest, "\"level\": 10", "\"level\": \"10\"")},
        {"level to 1", Replaced(newest, "\"level\": 10", "\"level\": 1")},
        {"ints to array", Replaced(newest, "\"ints\": {", "\"ints\": [")},
        {"an old-style store without a section", R"({"ints": {"level": 10}, "strings": {}})"},
        {"an array", "[]"},
        {"null", "null"},
        {"deep nesting", std::string(5000, '[')},
        {"huge number", Replaced(newest, "\"level\": 10", "\"level\": 1e99999")},
    };
    for (const auto& [what, text] : damages) {
        ASSERT_FALSE(ParsePreferences(text).ok()) << what;
        ExpectSeenOrHarmless(text, what);
    }
}

TEST_F(DamagedStoreTest, WithTheBackupDamagedTooTheOlderBackupIsUsed) {
    files.Put(kFolder / "prefs.json", "{}");
    files.Put(kFolder / "prefs.json.bak", Replaced(newest, "\"ints\"", "\"vnts\""));
    MemoryLog log;
    {
        auto store = Open(&log);
        EXPECT_EQ(store->GetInt("level"), 8);
        EXPECT_EQ(store->startedFrom(), 2);
        EXPECT_TRUE(log.Contains("is unusable too"));
        EXPECT_TRUE(
            log.Contains("started from the backup " + (kFolder / "prefs.json.bak2").string()));
        ASSERT_TRUE(store->Flush());
    }
    // The saves that follow never put a damaged copy in place of a good one.
    auto store = Open(&log);
    EXPECT_EQ(store->GetInt("level"), 8);
    store->SetInt("level", 11);
    ASSERT_TRUE(store->Flush());
    store->SetInt("level", 12);
    ASSERT_TRUE(store->Flush());
    for (const char* name : {"prefs.json", "prefs.json.bak", "prefs.json.bak2"}) {
        EXPECT_TRUE(ParsePreferences(*files.Contents(kFolder / name)).ok()) << name;
    }
    EXPECT_EQ(ParsePreferences(*files.Contents(kFolder / "prefs.json.bak")).entries.size(), 3u);
}

// A store from before the checksum cannot show its damage; one that holds
// none of the player's progress while a backup does is taken for damage. A
// checked store is taken as it was written, and so is an old one that holds
// progress.
TEST_F(DamagedStoreTest, AnOldStoreWithoutProgressOverABackupThatHasSomeIsDamage) {
    struct Case {
        const char* what;
        std::string text;
        int level;  // what the start plays
    };
    const std::vector<Case> cases = {
        {"old, empty", R"({"ints":{},"floats":{},"strings":{}})", 9},
        {"old, sound only", R"({"ints":{"music":1,"sound":0},"floats":{},"strings":{}})", 9},
        {"old, with a level", R"({"ints":{"level":3},"floats":{},"strings":{}})", 3},
        {"old, with coins", R"({"ints":{"coin":40},"floats":{},"strings":{}})", 0},
        {"checked, sound only", PreferencesToJson({{"music", 1}}), 0},
    };
    for (const Case& c : cases) {
        files.Put(kFolder / "prefs.json", c.text);
        MemoryLog log;
        {
            auto store = Open(&log);
            EXPECT_EQ(store->GetInt("level"), c.level) << c.what;
            EXPECT_EQ(!store->keptCorruptFile().empty(), c.level == 9) << c.what;
            if (c.level == 9) {
                EXPECT_EQ(files.Contents(store->keptCorruptFile()), c.text) << c.what;
            }
        }
        files.Put(kFolder / "prefs.json", newest);
        for (const std::string& name : files.List(kFolder).names) {
            if (name.find(".corrupt-") != std::string::npos) files.Unlink(kFolder / name);
        }
    }
    // With no backup that holds progress, an empty old store is a fresh one.
    for (const char* name : {"prefs.json.bak", "prefs.json.bak2"}) files.Unlink(kFolder / name);
    files.Put(kFolder / "prefs.json", cases[0].text);
    MemoryLog log;
    auto store = Open(&log);
    EXPECT_TRUE(store->keptCorruptFile().empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DamagedStoreTest, TwoStartsInARowKeepTheProgress) {
    // The first start after the damage saves at once; the second start must
    // still find level 9 and not an emptied store.
    files.Put(kFolder / "prefs.json", Replaced(newest, "\"ints\"", "\"vnts\""));
    Open(nullptr).reset();
    auto store = Open(nullptr);
    EXPECT_EQ(store->GetInt("level"), 9);
    EXPECT_EQ(store->GetInt("coin"), 180);
}

TEST_F(DamagedStoreTest, ACopyDamagedDuringPlayIsNotMadeTheBackup) {
    auto store = Open(nullptr);
    files.Put(kFolder / "prefs.json", Replaced(newest, "\"level\": 10", "\"level\": 1"));
    store->SetInt("numUndo", 3);
    ASSERT_TRUE(store->Flush());
    // The damaged copy went aside; the backup is still the good level 9.
    const PreferenceParse backup = ParsePreferences(*files.Contents(kFolder / "prefs.json.bak"));
    ASSERT_TRUE(backup.ok());
    EXPECT_EQ(backup.entries.at(2), (PrefEntry{"level", 9}));
    bool kept = false;
    for (const std::string& name : files.List(kFolder).names) {
        kept |= name.find("prefs.json.corrupt-") != std::string::npos;
    }
    EXPECT_TRUE(kept);
}

}  // namespace
}  // namespace engine
