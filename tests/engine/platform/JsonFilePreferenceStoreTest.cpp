// The desktop store on disk: restarts, a second process, unreadable files
// and the backup.
#include <climits>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/platform/MemoryLog.h"
#include "engine/platform/PreferenceJson.h"
#include "engine/platform/posix/JsonFilePreferenceStore.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/helpers/ChildProcess.h"

namespace engine {

// Readable failures for entry lists.
void PrintTo(const PrefEntry& entry, std::ostream* out) {
    *out << entry.key << "=";
    // Prints whichever type the entry holds, but not the type itself: int 2 and float 2.0f both
    // come out as "2", so two entries can look alike in a failure message and still differ.
    std::visit([out](const auto& value) { *out << value; }, entry.value);
}

namespace {

// A file that cannot be opened gives an empty string and no error, which lets a test poll for a
// store file that has not been written yet.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the whole content. The temporary stream closes at the end of the statement, so the text
// is in the file before the caller's next step.
void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Matches on the ".corrupt-" part of the name. Directory order is unspecified, so callers check
// that there is exactly one match before using it.
std::vector<std::filesystem::path> CorruptFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> out;
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        if (item.path().filename().string().find(".corrupt-") != std::string::npos) {
            out.push_back(item.path());
        }
    }
    return out;
}

class JsonFileStoreTest : public ::testing::Test {
protected:
    // Each call builds a new store over the same folder and log, which is how the tests imitate a
    // restart. The store is a local of the test body, so it is gone before the folder and log it
    // points to.
    std::unique_ptr<JsonFilePreferenceStore> Open() {
        return std::make_unique<JsonFilePreferenceStore>(
            JsonFileStoreOptions{.folder = folder.path(), .log = &log});
    }

    perch_test::TempFolder folder;
    MemoryLog log;
};

TEST_F(JsonFileStoreTest, ValuesAndTypesSurviveARestart) {
    {
        auto store = Open();
        store->SetInt("level", 12);
        store->SetInt("lowest", INT_MIN);
        store->SetFloat("volume", 0.1f);
        // A whole float must come back as a float and not as int 2, just as the string "42" below
        // must not turn into a number; comparing entries compares the held type too.
        store->SetFloat("whole", 2.0f);
        store->SetString("BackGround_006", "selected");
        store->SetString("digits", "42");
        store->SetString("removed", "soon");
        store->DeleteKey("removed");
    }  // destroying the store writes what is pending
    auto store = Open();
    // Entries come sorted by key across all types, in byte order, so the capital B sorts ahead of
    // the lower-case keys.
    EXPECT_EQ(store->Entries(), (std::vector<PrefEntry>{{"BackGround_006", std::string("selected")},
                                                        {"digits", std::string("42")},
                                                        {"level", 12},
                                                        {"lowest", INT_MIN},
                                                        {"volume", 0.1f},
                                                        {"whole", 2.0f}}));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(JsonFileStoreTest, AnotherProcessReadsWhatThisOneWroteAndTheOtherWay) {
    {
        auto store = Open();
        store->SetInt("coin", 250);
        store->SetFloat("speed", 1.5f);
        store->SetString("Rated", "");
        ASSERT_TRUE(store->Flush());
        // The store is still open here, so the helper sees only what the flush above put on disk.
        // Waiting before reading works because these three short lines fit in the pipe; output
        // larger than the pipe holds would block the helper and Wait would not return.
        perch_test::ChildProcess dump("prefs_helper", {"dump", folder.path().string()});
        ASSERT_TRUE(dump.started());
        // Wait gives the raw wait status: 0 means a normal exit with code 0, while a non-zero exit
        // code or a signal gives another value.
        EXPECT_EQ(dump.Wait(), 0);
        EXPECT_EQ(dump.ReadAll(), "Rated\tstring\t\ncoin\tint\t250\nspeed\tfloat\t1.5\n");
    }
    perch_test::ChildProcess write("prefs_helper", {"write", (folder / "other").string()});
    ASSERT_TRUE(write.started());
    EXPECT_EQ(write.Wait(), 0);
    JsonFilePreferenceStore other(JsonFileStoreOptions{.folder = folder / "other", .log = &log});
    EXPECT_EQ(other.GetInt("level"), 7);
    EXPECT_EQ(other.GetInt("lowest"), INT_MIN);
    EXPECT_EQ(other.GetFloat("volume"), 0.25f);
    EXPECT_EQ(other.GetFloat("tiny"), 1e-7f);
    EXPECT_EQ(other.GetString("BackGround_006"), "selected");
    // A stored empty string must be told apart from a missing key, for which the given default
    // would come back instead.
    EXPECT_TRUE(other.HasKey("empty"));
    EXPECT_EQ(other.GetString("empty", "default"), "");
}

TEST_F(JsonFileStoreTest, SaveAndTheDelayBothReachTheDiskWithoutDestroyingTheStore) {
    auto store = Open();
    store->SetInt("level", 1);
    store->Save();
    // Nobody calls Flush: the writer thread must get there on its own.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // Reads and parses the file afresh on each call, so it shows what reached the disk and not
    // what the store holds in memory.
    auto onDisk = [&] { return ParsePreferences(ReadFile(store->file())).entries; };
    while (onDisk().empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(onDisk(), (std::vector<PrefEntry>{{"level", 1}}));

    store->SetInt("level", 2);  // no Save: the write delay applies
    // Compares the whole list, since the file already holds level 1 and is no longer empty. The
    // limit is counted from the first deadline, three seconds after it was set up, not from this
    // second change.
    while (onDisk() != std::vector<PrefEntry>{{"level", 2}} &&
           std::chrono::steady_clock::now() < deadline + std::chrono::seconds(1)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(onDisk(), (std::vector<PrefEntry>{{"level", 2}}));
    // The backup is the store as it was before the last write.
    EXPECT_EQ(ParsePreferences(ReadFile(store->backupFile())).entries,
              (std::vector<PrefEntry>{{"level", 1}}));
}

// One kind of damage: the whole content of prefs.json, and a name that becomes part of the test's
// name and so must be letters, digits or underscores.
struct Unreadable {
    const char* name;
    const char* text;
};

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class UnreadableStoreTest : public JsonFileStoreTest,
                            public ::testing::WithParamInterface<Unreadable> {};

TEST_P(UnreadableStoreTest, IsKeptAsideNamedInTheLogAndTheBackupTakesOver) {
    const std::string bad = GetParam().text;
    {
        auto store = Open();
        store->SetInt("level", 4);
        ASSERT_TRUE(store->Flush());
        store->SetInt("level", 5);  // the backup now holds level 4
    }
    // This has to follow the closing brace above: the store writes level 5 as it is destroyed and
    // would otherwise write over the damage.
    WriteFile(folder / "prefs.json", bad);

    auto store = Open();
    EXPECT_EQ(store->GetInt("level"), 4);
    const auto kept = CorruptFiles(folder.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(store->keptCorruptFile(), kept[0]);
    EXPECT_EQ(ReadFile(kept[0]), bad);  // kept as it was, not deleted
    EXPECT_TRUE(log.Contains("kept it as " + kept[0].string()));
    EXPECT_TRUE(log.Contains("started from the backup"));
    // The store file is brought back from the backup's values.
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(ParsePreferences(ReadFile(store->file())).entries,
              (std::vector<PrefEntry>{{"level", 4}}));
}

TEST_P(UnreadableStoreTest, WithoutAUsableBackupStartsEmpty) {
    const std::string bad = GetParam().text;
    WriteFile(folder / "prefs.json", bad);
    // JSON cut off after the key, so the backup cannot be parsed either and there is nothing left
    // to start from.
    WriteFile(folder / "prefs.json.bak", "{\"ints\": ");
    auto store = Open();
    EXPECT_TRUE(store->Entries().empty());
    ASSERT_EQ(CorruptFiles(folder.path()).size(), 1u);
    EXPECT_TRUE(log.Contains("is unusable too"));
    // A new value is written normally; the unreadable copy stays where it is.
    store->SetInt("level", 1);
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(Open()->GetInt("level"), 1);
    EXPECT_EQ(ReadFile(CorruptFiles(folder.path()).at(0)), bad);
}

INSTANTIATE_TEST_SUITE_P(Files, UnreadableStoreTest,
                         ::testing::Values(Unreadable{"Garbage", "level=3\n"},
                                           Unreadable{"Empty", ""},
                                           Unreadable{"Truncated", "{\"ints\": {\"level\": 1"},
                                           Unreadable{"NotAnObject", "[1, 2, 3]"},
                                           Unreadable{"SectionNotAnObject", "{\"ints\": 5}"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JsonFileStoreTest, BadEntriesAreLeftOutAndTheRestLoads) {
    // 1.5 is no int, and 4294967296 is beyond INT_MAX (2147483647), while -3 is fine. A bare 1
    // among the floats loads as 1.0f. "level" is already taken by the int, so the string of that
    // name is dropped. The unknown section "other" is passed over without a log line.
    WriteFile(folder / "prefs.json",
              R"({"ints": {"level": 2, "half": 1.5, "huge": 4294967296, "neg": -3},
                  "floats": {"volume": 1, "word": "x"},
                  "strings": {"level": "dup", "Stack_001": "selected", "n": 3},
                  "other": true})");
    auto store = Open();
    EXPECT_EQ(
        store->Entries(),
        (std::vector<PrefEntry>{
            {"Stack_001", std::string("selected")}, {"level", 2}, {"neg", -3}, {"volume", 1.0f}}));
    EXPECT_EQ(log.Lines().size(), 5u);  // half, huge, word, the second level, n
    EXPECT_TRUE(CorruptFiles(folder.path()).empty());
}

TEST_F(JsonFileStoreTest, AFolderThatCannotBeMadeIsReportedAndPlayGoesOn) {
    // A regular file stands where a parent folder is needed, so creating "plain-file/perch" fails
    // whatever rights the test runs with.
    WriteFile(folder / "plain-file", "x");
    JsonFilePreferenceStore store(
        JsonFileStoreOptions{.folder = folder / "plain-file" / "perch", .log = &log});
    store.SetInt("level", 3);
    // The failed save is reported through the return value and the log, and the value stays
    // readable from memory.
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(store.GetInt("level"), 3);
    EXPECT_TRUE(log.Contains("cannot create the data folder"));
    EXPECT_TRUE(log.Contains("could not save"));
}

}  // namespace
}  // namespace engine
