// How the game ends: a stop signal writes the player's data out and exits
// cleanly, and a store that could not be written shows in the exit status
// and the log.
#include <signal.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "app/AppOptions.h"
#include "app/HostSetup.h"
#include "app/harness/GameHost.h"
#include "engine/platform/posix/FaultyFileLayer.h"
#include "engine/platform/posix/JsonFilePreferenceStore.h"
#include "engine/platform/posix/StopSignals.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/helpers/ChildProcess.h"

namespace {

// The parameter is the number of the signal to send.
class StopSignalTest : public ::testing::TestWithParam<int> {};

// Changes a value through the control channel, stops the game with the signal, then looks for the
// value on disk.
TEST_P(StopSignalTest, WritesTheLatestChangeAndExitsWithZero) {
    perch_test::TempFolder folder;
    perch_test::ChildProcess game(
        {PERCH_APP, "--headless", "--control", "--data-dir", folder.path().string()});
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.WriteLine(R"({"id":1,"cmd":"pref_set","key":"coin","int":4321})"));
    std::string reply;
    // Waiting for the reply proves the game has taken the change; otherwise the signal could
    // overtake the command.
    ASSERT_TRUE(game.ReadLine(reply));
    ASSERT_NE(reply.find("4321"), std::string::npos) << reply;
    // At once: well inside the store's write delay.
    game.Signal(GetParam());
    // The store may be opened only after the game has ended, since the stop itself is what writes
    // the change out.
    const int status = game.Wait();
    ASSERT_TRUE(WIFEXITED(status)) << "the game died of signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // A fresh store in the test's own process can know the value only from the files.
    engine::JsonFilePreferenceStore store(engine::JsonFileStoreOptions{.folder = folder.path()});
    EXPECT_EQ(store.GetInt("coin"), 4321);
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalTest,
                         ::testing::Values(SIGTERM, SIGINT, SIGHUP, SIGQUIT), [](const auto& info) {
                             return std::string(engine::StopSignalName(info.param));
                         });

// Standard input that cannot be read (a folder: every read fails) ends the
// session as its end does: the store is written and the game exits cleanly.
TEST(UnreadableInputTest, EndsTheControlSessionWithTheStoreWritten) {
    perch_test::TempFolder folder;
    std::filesystem::create_directories(folder / "data");
    std::filesystem::create_directories(folder / "input");
    const std::string command = std::string(PERCH_APP) + " --headless --control --data-dir '" +
                                (folder / "data").string() + "' --level 6 < '" +
                                (folder / "input").string() + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the game ended with " << WEXITSTATUS(status);
    engine::JsonFilePreferenceStore store(engine::JsonFileStoreOptions{.folder = folder / "data"});
    EXPECT_EQ(store.GetInt("level"), 6);
}

// What the exit says about the store holds when the game is gone: a save
// that fails once and works when tried again is reported as written, and a
// store that cannot be written is not written later behind the report.
struct FlushCase {
    const char* name;
    int failures;  // of the save's renames (-1: every one)
};

class LastWriteTest : public ::testing::TestWithParam<FlushCase> {};

TEST_P(LastWriteTest, TheReportSaysWhatIsOnDisk) {
    perch_test::TempFolder folder;
    engine::FaultyFileLayer faulty(engine::PosixFiles());
    bool reported = false;
    {
        GameHostSetup setup;
        setup.dataDir = folder.path().string();
        setup.loadScene = false;
        setup.storeFiles = &faulty;
        GameHost host(setup);
        faulty.FailCall(engine::FileOp::Rename, 1, EIO, GetParam().failures);
        host.engine().services().prefs->SetInt("coin", 4321);
        reported = host.CloseStore();
    }
    faulty.Heal();
    engine::JsonFilePreferenceStore store(engine::JsonFileStoreOptions{.folder = folder.path()});
    EXPECT_EQ(reported, store.GetInt("coin") == 4321)
        << "reported " << (reported ? "written" : "not kept") << ", the file holds "
        << store.GetInt("coin");
}

INSTANTIATE_TEST_SUITE_P(Saves, LastWriteTest,
                         ::testing::Values(FlushCase{"FailsOnce", 1},
                                           FlushCase{"FailsEveryTime", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UnsavedStoreTest, TheExitStatusSaysTheLastSaveCouldNotBeWritten) {
    perch_test::TempFolder folder;
    // An ordinary file stands where the data folder's parent should be, so the folder cannot be
    // created. Unlike removed permissions, this holds for root too.
    std::ofstream(folder / "plain-file") << "x";
    perch_test::ChildProcess game({PERCH_APP, "--headless", "--frames", "5", "--data-dir",
                                   (folder / "plain-file" / "perch").string()});
    ASSERT_TRUE(game.started());
    const int status = game.Wait();
    ASSERT_TRUE(WIFEXITED(status));
    // The five frames run out normally, so the unsaved store alone decides this status.
    EXPECT_EQ(WEXITSTATUS(status), kExitNotSaved);
}

TEST(UnsavedStoreTest, TheLogSaysTheLastSaveCouldNotBeWritten) {
    perch_test::TempFolder folder;
    std::ofstream(folder / "plain-file") << "x";
    AppOptions options;
    options.headless = true;
    options.dataDir = (folder / "plain-file" / "perch").string();
    GameHost host(HostSetupOf(options));
    host.StepFrames(3);
    EXPECT_FALSE(host.CloseStore());
    EXPECT_TRUE(host.services().log.Contains("the last save could not be written"));
}

}  // namespace
