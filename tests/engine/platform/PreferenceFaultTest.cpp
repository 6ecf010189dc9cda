// The store when the disk fails: every file call of a save failing in turn,
// a power cut at every point of a save, read errors at start, files that are
// no files, and other programs' files in the data folder.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "engine/platform/MemoryLog.h"
#include "engine/platform/PreferenceJson.h"
#include "engine/platform/posix/AtomicFile.h"
#include "engine/platform/posix/FaultyFileLayer.h"
#include "engine/platform/posix/JsonFilePreferenceStore.h"
#include "engine/platform/posix/MemoryFileLayer.h"
#include "tests/engine/platform/NewerStoreText.h"
#include "tests/engine/platform/TempFolder.h"

namespace engine {
namespace {

const std::filesystem::path kFolder = "/data/perch";

JsonFileStoreOptions Options(IFileLayer& files, ILog* log) {
    return JsonFileStoreOptions{.folder = kFolder,
                                .log = log,
                                .writeDelay = std::chrono::milliseconds(0),
                                .files = &files,
                                .retryDelay = std::chrono::milliseconds(20),
                                .maxRetryDelay = std::chrono::milliseconds(80)};
}

// A store that saves only when flushed: a test that counts the file calls of
// one save, or cuts the power inside it, must not race the writer's own save
// of a change made a moment before.
JsonFileStoreOptions FlushOnly(JsonFileStoreOptions options) {
    options.writeDelay = std::chrono::hours(1);
    return options;
}

int StoredLevel(MemoryFileLayer& disk) {
    MemoryLog log;
    JsonFilePreferenceStore store(Options(disk, &log));
    EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
    return store.GetInt("level", -1);
}

struct Step {
    FileOp op;
    int error;
};

class FailingCallTest : public ::testing::TestWithParam<Step> {};

// Each call of the kind, one after the other, fails once during a save: the
// store on disk stays the old one or becomes the new one, the save is
// reported as failed and kept, and the next save writes it.
TEST_P(FailingCallTest, EachFailureLeavesTheOldOrNewStoreAndTheChangeIsSavedLater) {
    const auto [op, error] = GetParam();
    // How many calls of this kind one save makes.
    int perSave = 0;
    {
        MemoryFileLayer disk;
        FaultyFileLayer faulty(disk);
        JsonFilePreferenceStore store(FlushOnly(Options(faulty, nullptr)));
        store.SetInt("level", 1);
        ASSERT_TRUE(store.Flush());
        const int before = faulty.calls(op);
        store.SetInt("level", 2);
        ASSERT_TRUE(store.Flush());
        perSave = faulty.calls(op) - before;
    }
    ASSERT_GT(perSave, 0) << FileOpName(op);
    int failedSaves = 0;
    for (int nth = 1; nth <= perSave; ++nth) {
        SCOPED_TRACE(std::string(FileOpName(op)) + " #" + std::to_string(nth));
        MemoryFileLayer disk;
        FaultyFileLayer faulty(disk);
        MemoryLog log;
        JsonFilePreferenceStore store(FlushOnly(Options(faulty, &log)));
        store.SetInt("level", 1);
        ASSERT_TRUE(store.Flush());
        store.SetInt("level", 2);
        faulty.FailCall(op, nth, error, /*times=*/-1);
        const bool saved = store.Flush();
        const int onDisk = StoredLevel(disk);
        EXPECT_TRUE(onDisk == 1 || onDisk == 2) << onDisk;
        if (!saved) {
            ++failedSaves;
            EXPECT_FALSE(store.saved());
            EXPECT_TRUE(log.Contains("could not save"));
            EXPECT_FALSE(store.lastSaveError().empty());
        } else {
            EXPECT_EQ(onDisk, 2);
        }
        faulty.Heal();
        EXPECT_TRUE(store.Flush());
        EXPECT_TRUE(store.saved());
        EXPECT_EQ(StoredLevel(disk), 2);
        if (!saved) {
            EXPECT_TRUE(log.Contains("saving works again"));
        }
    }
    // Writing, syncing and renaming the new copy cannot be done without.
    if (op != FileOp::Link) {
        EXPECT_GT(failedSaves, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Calls, FailingCallTest,
                         ::testing::Values(Step{FileOp::Open, EIO}, Step{FileOp::Write, ENOSPC},
                                           Step{FileOp::Fsync, ENOSPC}, Step{FileOp::Fsync, EIO},
                                           Step{FileOp::Rename, EIO}, Step{FileOp::Link, EPERM},
                                           Step{FileOp::SyncFolder, EIO}, Step{FileOp::Read, EIO}),
                         [](const auto& info) {
                             std::string name = FileOpName(info.param.op);
                             std::erase(name, ' ');
                             return name + (info.param.error == EIO     ? "EIO"
                                            : info.param.error == EPERM ? "EPERM"
                                                                        : "ENOSPC");
                         });

TEST(PreferenceFaultTest, AFailedSaveIsTriedAgainWithoutBeingAsked) {
    MemoryFileLayer disk;
    FaultyFileLayer faulty(disk);
    MemoryLog log;
    JsonFilePreferenceStore store(Options(faulty, &log));
    store.SetInt("level", 1);
    ASSERT_TRUE(store.Flush());
    faulty.FailCall(FileOp::Fsync, 1, ENOSPC);  // one failure, then the disk works
    store.SetInt("coin", 200);
    store.Save();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!store.saved() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(store.saved());
    EXPECT_TRUE(log.Contains("could not save"));
    JsonFilePreferenceStore again(Options(disk, nullptr));
    EXPECT_EQ(again.GetInt("coin"), 200);
}

TEST(PreferenceFaultTest, ChangesThatCouldNotBeSavedAreWrittenWhenTheStoreCloses) {
    MemoryFileLayer disk;
    FaultyFileLayer faulty(disk);
    {
        JsonFilePreferenceStore store(Options(faulty, nullptr));
        store.SetInt("level", 1);
        ASSERT_TRUE(store.Flush());
        faulty.FailCall(FileOp::Fsync, 1, ENOSPC, /*times=*/-1);
        store.SetInt("level", 2);
        EXPECT_FALSE(store.Flush());
        EXPECT_FALSE(store.Flush());  // still failing, still kept
        faulty.Heal();
    }  // the store's last try at closing
    EXPECT_EQ(StoredLevel(disk), 2);
}

TEST(PreferenceFaultTest, AReadErrorAtStartIsTriedAgainAndNotTakenForDamage) {
    MemoryFileLayer disk;
    {
        JsonFilePreferenceStore store(Options(disk, nullptr));
        store.SetInt("numUndo", 4);
        ASSERT_TRUE(store.Flush());
        store.SetInt("numUndo", 3);  // the backup holds 4
        ASSERT_TRUE(store.Flush());
    }
    FaultyFileLayer faulty(disk);
    faulty.FailCall(FileOp::Open, 1, EIO);  // the first open of the store file
    MemoryLog log;
    JsonFilePreferenceStore store(Options(faulty, &log));
    EXPECT_EQ(store.GetInt("numUndo"), 3);
    EXPECT_EQ(store.startedFrom(), 0);
    EXPECT_TRUE(store.keptCorruptFile().empty());
    EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
}

TEST(PreferenceFaultTest, AFileThatStaysUnreadableIsNeitherMovedNorReplaced) {
    MemoryFileLayer disk;
    {
        JsonFilePreferenceStore store(Options(disk, nullptr));
        store.SetInt("numUndo", 4);
        ASSERT_TRUE(store.Flush());
        store.SetInt("numUndo", 3);
        ASSERT_TRUE(store.Flush());
    }
    const std::string newest = *disk.Contents(kFolder / "prefs.json");
    const std::string backup = *disk.Contents(kFolder / "prefs.json.bak");
    FaultyFileLayer faulty(disk);
    faulty.FailCall(FileOp::Read, 1, EIO, /*times=*/-1);
    MemoryLog log;
    {
        JsonFilePreferenceStore store(Options(faulty, &log));
        EXPECT_TRUE(log.Contains("cannot read " + (kFolder / "prefs.json").string() + " now"));
        EXPECT_FALSE(log.Contains("kept it as"));
        store.SetInt("coin", 5);
        EXPECT_FALSE(store.Flush());
        EXPECT_EQ(disk.Contents(kFolder / "prefs.json"), newest);
        faulty.Heal();
    }
    // Once it reads again, nothing of it is lost and nothing was moved.
    EXPECT_EQ(disk.Contents(kFolder / "prefs.json"), newest);
    EXPECT_EQ(disk.Contents(kFolder / "prefs.json.bak"), backup);
}

// A store of three generations: level 7 in the older backup, 8 in the backup,
// 9 in the store file. Only the flushes save: a writer that saved each change
// on its own would make a generation of a level without its coins.
void ThreeGenerations(MemoryFileLayer& disk) {
    JsonFilePreferenceStore store(FlushOnly(Options(disk, nullptr)));
    for (int level = 7; level <= 9; ++level) {
        store.SetInt("level", level);
        store.SetInt("coin", level * 100);
        ASSERT_TRUE(store.Flush());
    }
}

int LevelIn(MemoryFileLayer& disk, const char* name) {
    const auto text = disk.Contents(kFolder / name);
    if (!text) return -1;
    const PreferenceParse parsed = ParsePreferences(*text);
    for (const PrefEntry& entry : parsed.entries) {
        if (entry.key == "level") return std::get<int>(entry.value);
    }
    return -1;
}

// The copies that cannot be read at start, as a failing disk (EIO), a full
// table of open files (EMFILE) or a permission (EACCES) leaves them for
// longer than the start's tries.
struct StartRead {
    const char* name;
    std::vector<const char*> unreadable;
    int error;
    int playsFrom;  // the level played until they read (0: the defaults)
};

void PrintTo(const StartRead& c, std::ostream* out) {
    *out << c.name;
}

class StartReadTest : public ::testing::TestWithParam<StartRead> {};

// The game plays from the newest copy it could read, saves nothing over the
// ones it could not, says so once, and takes the newest one as soon as it
// reads: the player is never set back.
TEST_P(StartReadTest, ACopyThatCannotBeReadYetIsNeverSavedOverAndTakesOverWhenItReads) {
    const StartRead& c = GetParam();
    MemoryFileLayer disk;
    ThreeGenerations(disk);
    const std::string before[] = {*disk.Contents(kFolder / "prefs.json"),
                                  *disk.Contents(kFolder / "prefs.json.bak"),
                                  *disk.Contents(kFolder / "prefs.json.bak2")};
    FaultyFileLayer faulty(disk);
    for (const char* name : c.unreadable) faulty.FailOpens(kFolder / name, c.error);
    MemoryLog log;
    JsonFilePreferenceStore store(Options(faulty, &log));
    EXPECT_EQ(store.GetInt("level"), c.playsFrom);
    EXPECT_TRUE(store.waitingForCopy());
    EXPECT_TRUE(store.keptCorruptFile().empty());
    // What the game does at its start and in its first level.
    if (!store.HasKey("level")) store.SetInt("level", 0);
    store.SetInt("numUndo", 5);
    store.SetInt("coin", store.GetInt("coin") + 10);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(store.Flush());
    EXPECT_EQ(disk.Contents(kFolder / "prefs.json"), before[0]);
    EXPECT_EQ(disk.Contents(kFolder / "prefs.json.bak"), before[1]);
    EXPECT_EQ(disk.Contents(kFolder / "prefs.json.bak2"), before[2]);
    int said = 0;
    for (const auto& line : log.Lines()) said += line.text.find("until") != std::string::npos;
    EXPECT_EQ(said, 1);

    // A change while the copies still cannot be read: the copy that reads
    // again replaces it too. (A change made after the writer's own retry
    // has read the copy is an ordinary save, a generation further on; made
    // after the disk heals, it would race that retry.)
    store.SetInt("music", 1);
    faulty.Heal();
    EXPECT_TRUE(store.Flush()) << store.lastSaveError();
    EXPECT_FALSE(store.waitingForCopy());
    EXPECT_EQ(store.GetInt("level"), 9);
    EXPECT_FALSE(store.HasKey("music"));
    EXPECT_EQ(store.startedFrom(), 0);
    EXPECT_TRUE(log.Contains("reads again; playing from it"));
    store.SetInt("level", 10);  // a win once the disk reads
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(LevelIn(disk, "prefs.json"), 10);
    EXPECT_EQ(LevelIn(disk, "prefs.json.bak"), 9);
    EXPECT_EQ(LevelIn(disk, "prefs.json.bak2"), 8);
}

INSTANTIATE_TEST_SUITE_P(
    Copies, StartReadTest,
    ::testing::Values(
        StartRead{"AllEIO", {"prefs.json", "prefs.json.bak", "prefs.json.bak2"}, EIO, 0},
        StartRead{"AllEMFILE", {"prefs.json", "prefs.json.bak", "prefs.json.bak2"}, EMFILE, 0},
        StartRead{"AllEACCES", {"prefs.json", "prefs.json.bak", "prefs.json.bak2"}, EACCES, 0},
        StartRead{"StoreFileEIO", {"prefs.json"}, EIO, 8},
        StartRead{"StoreFileEACCES", {"prefs.json"}, EACCES, 8},
        StartRead{"StoreFileAndBackupEMFILE", {"prefs.json", "prefs.json.bak"}, EMFILE, 7}),
    [](const auto& info) { return std::string(info.param.name); });

// The store file reads again before the backup: the game takes each newer
// copy as it reads, and saves once nothing newer is left unread.
TEST(PreferenceFaultTest, TheNewestCopyReadSoFarIsPlayedUntilTheNewerOnesRead) {
    MemoryFileLayer disk;
    ThreeGenerations(disk);
    FaultyFileLayer faulty(disk);
    faulty.FailOpens(kFolder / "prefs.json", EIO);
    faulty.FailOpens(kFolder / "prefs.json.bak", EIO);
    MemoryLog log;
    JsonFilePreferenceStore store(Options(faulty, &log));
    EXPECT_EQ(store.GetInt("level"), 7);
    faulty.FailOpens(kFolder / "prefs.json.bak", EIO, 0);  // the backup reads again
    store.SetInt("music", 1);
    EXPECT_FALSE(store.Flush());  // the store file still cannot be read
    EXPECT_EQ(store.GetInt("level"), 8);
    EXPECT_EQ(store.startedFrom(), 1);
    EXPECT_EQ(LevelIn(disk, "prefs.json"), 9);
    faulty.Heal();
    store.SetInt("music", 0);
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.GetInt("level"), 9);
    EXPECT_EQ(LevelIn(disk, "prefs.json"), 9);
}

// A store file that reads again and is damaged is set aside, and the store
// saves what it played from the backup.
TEST(PreferenceFaultTest, ACopyThatReadsAgainDamagedIsSetAsideAndSavingResumes) {
    MemoryFileLayer disk;
    ThreeGenerations(disk);
    disk.Put(kFolder / "prefs.json", "{\"ints\": {\"level\": 9");
    FaultyFileLayer faulty(disk);
    faulty.FailOpens(kFolder / "prefs.json", EIO);
    MemoryLog log;
    JsonFilePreferenceStore store(Options(faulty, &log));
    EXPECT_EQ(store.GetInt("level"), 8);
    faulty.Heal();
    store.SetInt("level", 9);
    EXPECT_TRUE(store.Flush()) << store.lastSaveError();
    EXPECT_FALSE(store.waitingForCopy());
    EXPECT_EQ(LevelIn(disk, "prefs.json"), 9);
    EXPECT_TRUE(log.Contains("kept it as"));
}

// A backup (or older backup) that cannot be read is never replaced or
// renamed by a save; the store file is still saved.
TEST(PreferenceFaultTest, ABackupThatCannotBeReadIsNotRotated) {
    for (const char* name : {"prefs.json.bak", "prefs.json.bak2"}) {
        MemoryFileLayer disk;
        ThreeGenerations(disk);
        const std::string kept = *disk.Contents(kFolder / name);
        FaultyFileLayer faulty(disk);
        faulty.FailOpens(kFolder / name, EIO);
        MemoryLog log;
        {
            JsonFilePreferenceStore store(Options(faulty, &log));
            EXPECT_EQ(store.GetInt("level"), 9);
            for (int level = 10; level <= 12; ++level) {
                store.SetInt("level", level);
                EXPECT_TRUE(store.Flush()) << name << ": " << store.lastSaveError();
            }
        }
        EXPECT_EQ(disk.Contents(kFolder / name), kept) << name;
        EXPECT_EQ(LevelIn(disk, "prefs.json"), 12) << name;
        if (std::string(name) == "prefs.json.bak2") {
            EXPECT_EQ(LevelIn(disk, "prefs.json.bak"), 11);
        }
    }
}

// A newer version's store is the player's latest progress: this version
// neither sets it aside as damage, nor plays from an older copy, nor saves
// over it or renames it, however often it starts.
TEST(PreferenceFaultTest, AStoreFromANewerVersionIsNeverRenamedReadOrWrittenOver) {
    MemoryFileLayer disk;
    ThreeGenerations(disk);
    const std::string newer =
        perch_test::AsNewerVersionWrites(*disk.Contents(kFolder / "prefs.json"));
    disk.Put(kFolder / "prefs.json", newer);
    const std::vector<std::string> before = disk.List(kFolder).names;
    for (int start = 0; start < 2; ++start) {
        MemoryLog log;
        JsonFilePreferenceStore store(Options(disk, &log));
        EXPECT_TRUE(store.newerVersionKept());
        EXPECT_FALSE(store.HasKey("level"));
        EXPECT_TRUE(store.keptCorruptFile().empty());
        EXPECT_TRUE(log.Contains("from a newer version of the game"));
        store.SetInt("level", 0);
        store.SetInt("coin", 10);
        EXPECT_FALSE(store.Flush());
        EXPECT_NE(store.lastSaveError().find("newer version"), std::string::npos);
    }
    EXPECT_EQ(disk.Contents(kFolder / "prefs.json"), newer);
    EXPECT_EQ(disk.List(kFolder).names, before);
    EXPECT_EQ(LevelIn(disk, "prefs.json.bak"), 8);
}

// A newer version of the game, run beside this one, saves the store while
// this one plays: the next save finds it and replaces nothing, and from then
// on the store saves nothing more this run (nor reads the file again, nor
// renames any copy), says so once and answers as at a start on it. The
// changes stay in memory.
TEST(PreferenceFaultTest, AStoreANewerVersionSavesMeanwhileIsNeverRenamedReadOrWrittenOver) {
    MemoryFileLayer disk;
    ThreeGenerations(disk);
    FaultyFileLayer counted(disk);
    MemoryLog log;
    JsonFilePreferenceStore store(Options(counted, &log));
    store.SetInt("level", 10);
    ASSERT_TRUE(store.Flush());
    EXPECT_FALSE(store.newerVersionKept());
    const std::string newer =
        perch_test::AsNewerVersionWrites(PreferencesToJson({{"level", 40}, {"coin", 9000}}));
    disk.Put(kFolder / "prefs.json", newer);
    const std::vector<std::string> files = disk.List(kFolder).names;
    const std::string backups[] = {*disk.Contents(kFolder / "prefs.json.bak"),
                                   *disk.Contents(kFolder / "prefs.json.bak2")};

    store.SetInt("level", 11);
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(store.newerVersionKept());
    EXPECT_NE(store.lastSaveError().find("newer version"), std::string::npos);
    EXPECT_EQ(store.GetInt("level"), 11);  // play goes on from memory
    const int opens = counted.calls(FileOp::Open), renames = counted.calls(FileOp::Rename);
    store.SetInt("level", 12);
    store.Save();
    EXPECT_FALSE(store.Flush());
    EXPECT_FALSE(store.Close());
    EXPECT_EQ(counted.calls(FileOp::Open), opens);
    EXPECT_EQ(counted.calls(FileOp::Rename), renames);
    int said = 0;
    for (const auto& line : log.Lines()) {
        said += line.text.find("was written meanwhile by a newer version") != std::string::npos;
    }
    EXPECT_EQ(said, 1);

    EXPECT_EQ(disk.Contents(kFolder / "prefs.json"), newer);
    EXPECT_EQ(disk.Contents(kFolder / "prefs.json.bak"), backups[0]);
    EXPECT_EQ(disk.Contents(kFolder / "prefs.json.bak2"), backups[1]);
    EXPECT_EQ(disk.List(kFolder).names, files);
}

// A newer version's backup is left where it is too; the store file is saved.
TEST(PreferenceFaultTest, ABackupFromANewerVersionIsNotRotated) {
    MemoryFileLayer disk;
    ThreeGenerations(disk);
    const std::string newer =
        perch_test::AsNewerVersionWrites(*disk.Contents(kFolder / "prefs.json.bak"));
    disk.Put(kFolder / "prefs.json.bak", newer);
    JsonFilePreferenceStore store(Options(disk, nullptr));
    EXPECT_FALSE(store.newerVersionKept());
    store.SetInt("level", 10);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(disk.Contents(kFolder / "prefs.json.bak"), newer);
    EXPECT_EQ(LevelIn(disk, "prefs.json"), 10);
}

// Power cuts at every point of a save, in many rounds: after each cut the
// store reads whole, holds the last acknowledged round or the one being
// saved, and each key agrees with that round.
TEST(PreferenceFaultTest, APowerCutAnywhereInASaveLeavesTheOldOrTheNewStore) {
    MemoryFileLayer disk;
    std::mt19937_64 random(2024);
    int acked = 0;
    int newSeen = 0;
    int cutsInASave = 0;
    for (int round = 1; round <= 400; ++round) {
        FaultyFileLayer faulty(disk);
        MemoryLog log;
        {
            JsonFileStoreOptions options = FlushOnly(Options(faulty, &log));
            options.readAttempts = 1;  // the disk is dead after the cut, no use waiting
            JsonFilePreferenceStore store(options);
            ASSERT_TRUE(log.Lines().empty()) << "round " << round << ": " << log.Lines()[0].text;
            const int now = store.GetInt("counter");
            ASSERT_TRUE(now == acked || now == acked + 1) << "round " << round << ": " << now;
            if (now > 0) {
                ASSERT_EQ(store.GetInt("a"), now);
                ASSERT_EQ(store.GetString("s"), "v" + std::to_string(now));
            }
            newSeen += now == acked + 1;
            acked = now;
            // The save of round now + 1 dies after a random call (a whole save
            // of three generations makes 31).
            const int calls = std::uniform_int_distribution<int>(1, 34)(random);
            int count = 0;
            faulty.beforeCall([&](FileOp) {
                if (++count == calls) {
                    for (int op = 0; op < static_cast<int>(FileOp::kCount); ++op) {
                        faulty.FailCall(static_cast<FileOp>(op), 1, EIO, -1);
                    }
                }
            });
            store.SetInt("a", now + 1);
            store.SetString("s", "v" + std::to_string(now + 1));
            store.SetInt("counter", now + 1);
            if (store.Flush()) acked = now + 1;
            cutsInASave += count >= calls;
            faulty.beforeCall(nullptr);
        }
        disk.PowerCut(random);
    }
    EXPECT_GT(acked, 50);
    EXPECT_GT(cutsInASave, 300);
    EXPECT_GE(newSeen, 1);  // a cut after the new store was on disk, before it was acknowledged
}

class RealFolderTest : public ::testing::Test {
protected:
    perch_test::TempFolder folder;
    MemoryLog log;
};

TEST_F(RealFolderTest, AFifoInPlaceOfTheStoreDoesNotStallTheStart) {
    {
        JsonFilePreferenceStore store(JsonFileStoreOptions{.folder = folder.path()});
        store.SetInt("level", 6);
        ASSERT_TRUE(store.Flush());
        store.SetInt("level", 7);
    }
    std::filesystem::remove(folder / "prefs.json");
    ASSERT_EQ(::mkfifo((folder / "prefs.json").c_str(), 0644), 0);
    JsonFilePreferenceStore store(JsonFileStoreOptions{.folder = folder.path(), .log = &log});
    EXPECT_EQ(store.GetInt("level"), 6);
    EXPECT_TRUE(log.Contains("is not a regular file"));
}

TEST_F(RealFolderTest, ALinkToAnEndlessDeviceIsNotRead) {
    std::filesystem::create_symlink("/dev/zero", folder / "prefs.json");
    JsonFilePreferenceStore store(JsonFileStoreOptions{.folder = folder.path(), .log = &log});
    EXPECT_TRUE(store.Entries().empty());
    EXPECT_TRUE(log.Contains("is not a regular file"));
}

TEST_F(RealFolderTest, AStoreLargerThanTheCapIsNotRead) {
    std::ofstream(folder / "prefs.json") << std::string(2 << 20, ' ') << "{}";
    JsonFilePreferenceStore store(JsonFileStoreOptions{.folder = folder.path(), .log = &log});
    EXPECT_TRUE(store.Entries().empty());
    EXPECT_TRUE(log.Contains("is larger than"));
}

// Links planted in the data folder, to a file elsewhere or to a name that
// does not exist yet, where the store writes its new file or its backup, or
// in place of the store itself: the store never writes through one, the
// store file never becomes one, and no progress is lost.
struct PlantedLink {
    const char* name;
    std::string (*at)();  // the link's name in the data folder
    bool targetExists;
};

std::string Pid() {
    return std::to_string(::getpid());
}

void PrintTo(const PlantedLink& c, std::ostream* out) {
    *out << c.name;
}

class StoreLinkTest : public ::testing::TestWithParam<PlantedLink> {};

TEST_P(StoreLinkTest, NothingIsWrittenThroughALinkAndTheStoreNeverBecomesOne) {
    const PlantedLink& c = GetParam();
    perch_test::TempFolder root;
    const std::filesystem::path data = root / "data", elsewhere = root / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    {
        JsonFilePreferenceStore store(JsonFileStoreOptions{.folder = data});
        store.SetInt("level", 9);
        ASSERT_TRUE(store.Flush());
    }
    const std::filesystem::path target = elsewhere / "theirs.json";
    const std::string theirs = PreferencesToJson({{"level", 40}});
    if (c.targetExists) std::ofstream(target) << theirs;
    const std::filesystem::path link = data / c.at();
    std::filesystem::remove(link);
    std::filesystem::create_symlink(target, link);
    MemoryLog log;
    {
        JsonFilePreferenceStore store(JsonFileStoreOptions{.folder = data, .log = &log});
        const int start = store.GetInt("level");
        for (int level = start + 1; level <= start + 3; ++level) {
            store.SetInt("level", level);
            ASSERT_TRUE(store.Flush()) << store.lastSaveError();
        }
    }
    if (c.targetExists) {
        std::ifstream in(target);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), theirs);
    } else {
        EXPECT_FALSE(std::filesystem::exists(target));
    }
    EXPECT_TRUE(
        std::filesystem::is_regular_file(std::filesystem::symlink_status(data / "prefs.json")));
    JsonFilePreferenceStore store(JsonFileStoreOptions{.folder = data});
    // The store file read through a link counts as the store it names.
    EXPECT_EQ(store.GetInt("level"), c.at() == "prefs.json" && c.targetExists ? 43 : 12);
}

INSTANTIATE_TEST_SUITE_P(
    Links, StoreLinkTest,
    ::testing::Values(
        PlantedLink{"NewFileToAFile", [] { return "prefs.json.tmp-" + Pid(); }, true},
        PlantedLink{"NewFileToNothing", [] { return "prefs.json.tmp-" + Pid(); }, false},
        PlantedLink{"NewBackupToAFile", [] { return "prefs.json.bak.tmp-" + Pid(); }, true},
        PlantedLink{"NewBackupToNothing", [] { return "prefs.json.bak.tmp-" + Pid(); }, false},
        PlantedLink{"StoreToAFile", [] { return std::string("prefs.json"); }, true},
        PlantedLink{"BackupToAFile", [] { return std::string("prefs.json.bak"); }, true},
        PlantedLink{"BackupToNothing", [] { return std::string("prefs.json.bak"); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RealFolderTest, OnlyTheStoresOwnLeftoversAreCleanedUp) {
    // A pid that runs no process: pid_max is at most 2^22.
    const std::string dead = std::to_string(4194304 + 17);
    const std::vector<std::string> others = {"events.json.tmp-" + dead, "config.tmp-" + dead,
                                             "notes.txt.tmp-" + dead, "prefs.jsonx.tmp-" + dead};
    const std::vector<std::string> ours = {"prefs.json.tmp-" + dead, "prefs.json.bak.tmp-" + dead};
    for (const auto& name : others) std::ofstream(folder / name) << "x";
    for (const auto& name : ours) std::ofstream(folder / name) << "x";
    // One of ours whose writer still runs (this process) stays too.
    const std::string alive = "prefs.json.tmp-" + std::to_string(::getpid());
    std::ofstream(folder / alive) << "x";
    JsonFilePreferenceStore store(JsonFileStoreOptions{.folder = folder.path(), .log = &log});
    for (const auto& name : others) EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
    for (const auto& name : ours) EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
    EXPECT_TRUE(std::filesystem::exists(folder / alive));
}

}  // namespace
}  // namespace engine
