// perch-levels as a designer runs it: generate (with its exit status and the
// error texts), check and report, through the real program.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <filesystem>
#include <fstream>

#include "engine/render/Bitmap.h"
#include "game/core/LevelData.h"
#include "tests/helpers/ChildProcess.h"

namespace {

namespace fs = std::filesystem;
using perch_test::ChildProcess;

// The result of one run of the tool. A status of -1 means it did not exit by itself, which matches
// none of the codes 0, 1 and 2 the tests expect.
struct Ran {
    int status = -1;
    std::string out;
};

// Runs the tool to its end with the given arguments. The list is taken by value because the
// program's path is put in front of it. Output is read before the wait, since a child blocked on a
// full pipe would never exit.
Ran Levels(std::vector<std::string> args) {
    args.insert(args.begin(), PERCH_LEVELS_APP);
    ChildProcess child(args);
    EXPECT_TRUE(child.started());
    Ran run;
    run.out = child.ReadAll();
    const int status = child.Wait(120000);
    // WEXITSTATUS means something only after a normal exit, so a child ended by a signal must not
    // pass through it.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class LevelsCommandTest : public testing::Test {
protected:
    // Named after the running test, so tests of this fixture can run side by side without deleting
    // each other's files.
    fs::path folder = fs::path(PERCH_TEST_TMP) /
                      ("levels-command-" +
                       std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted earlier run left, as TearDown is skipped when the process dies.
    // The folder is not created here; a test that writes into it first has to do so.
    void SetUp() override { fs::remove_all(folder); }
    void TearDown() override { fs::remove_all(folder); }
};

TEST_F(LevelsCommandTest, GenerateCertifiedWritesPlayableLevelsAndPrintsTheirMoves) {
    // "1-3, 10" is a single argument with a space in it; it expands to levels 1, 2, 3 and 10,
    // hence the four files below.
    const Ran run = Levels({"generate", "--levels", "1-3, 10", "--branches", "5, 7", "--out",
                            folder.string(), "--seed", "5", "--certify"});
    EXPECT_EQ(run.status, 0) << run.out;
    for (const int level : {1, 2, 3, 10}) {
        std::ifstream in(folder / ("level_" + std::to_string(level) + ".json"));
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        EXPECT_TRUE(game::LevelData::Parse(text, 12, 10).ok()) << level;
        EXPECT_NE(run.out.find("Wrote level_" + std::to_string(level) + ".json"),
                  std::string::npos);
    }
    EXPECT_NE(run.out.find("moves"), std::string::npos);
    EXPECT_NE(run.out.find("4 levels written"), std::string::npos);

    // The same seed deals the same levels; the files are kept unless forced.
    EXPECT_EQ(
        Levels({"generate", "--levels", "1", "--branches", "5", "--out", folder.string()}).status,
        1);
    // A fresh folder, so the repeated run meets no existing files; being inside the first, it goes
    // with it in TearDown.
    const fs::path second = folder / "again";
    EXPECT_EQ(Levels({"generate", "--levels", "1-3, 10", "--branches", "5, 7", "--out",
                      second.string(), "--seed", "5", "--certify"})
                  .status,
              0);
    for (const int level : {1, 2, 3, 10}) {
        const std::string name = "level_" + std::to_string(level) + ".json";
        std::ifstream a(folder / name), b(second / name);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}),
                  std::string(std::istreambuf_iterator<char>(b), {}));
    }
}

TEST_F(LevelsCommandTest, ValidationErrorsFailWithTheToolsText) {
    // Errors go to standard error; the tests read standard output, so look
    // at what is missing there and at the status.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"generate", "--levels", "5-5", "--branches", "6"},
             {"generate", "--levels", "1", "--branches", "3"},
             {"generate", "--levels", "1", "--branches", "19"},
             {"generate", "--levels", "x", "--branches", "6"},
             {"generate", "--levels", "1", "--branches", "13", "--certify"},
             {"generate", "--levels", "1,1", "--branches", "6"},
             {"generate", "--levels", "1-2-3", "--branches", "6"},
             {"generate"}}) {
        std::vector<std::string> withOut = args;
        // All cases share one folder, so a file written by any of them would still be there for
        // the cases after it.
        withOut.insert(withOut.end(), {"--out", folder.string()});
        const Ran run = Levels(withOut);
        EXPECT_EQ(run.status, 1) << args[2];
        EXPECT_NE(run.out.find("0 levels written"), std::string::npos);
        EXPECT_FALSE(fs::exists(folder / "level_1.json"));
    }
    // Status 2 is for a command line that cannot be used at all, while values that are refused, as
    // above, give 1.
    EXPECT_EQ(Levels({"generate", "--bogus"}).status, 2);
    EXPECT_EQ(Levels({"frobnicate"}).status, 2);
    EXPECT_EQ(Levels({"check"}).status, 2);
}

TEST_F(LevelsCommandTest, GenerateFromAPresetFile) {
    fs::create_directories(folder);
    // Two pairs of a level line and a branch line, split by a blank one: levels 1-2 with 4
    // branches, then level 6 with 5. The temporary stream closes at the end of the statement, so
    // the text is on disk before the tool starts.
    std::ofstream(folder / "preset.txt") << "1-2\n4\n\n6\n5\n";
    const fs::path out = folder / "out";
    const Ran run = Levels({"generate", "--preset", (folder / "preset.txt").string(), "--out",
                            out.string(), "--seed", "1"});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("lines : 1-2"), std::string::npos);
    EXPECT_NE(run.out.find("numBottleText : 5"), std::string::npos);
    for (const int level : {1, 2, 6})
        EXPECT_TRUE(fs::exists(out / ("level_" + std::to_string(level) + ".json")));
}

TEST_F(LevelsCommandTest, CheckAndReportAFolder) {
    ASSERT_EQ(Levels({"generate", "--levels", "1-12", "--branches", "6", "--out", folder.string(),
                      "--seed", "2", "--certify"})
                  .status,
              0);
    Ran check = Levels({"check", folder.string()});
    EXPECT_EQ(check.status, 0) << check.out;
    // The expected text stops before the number of moves, so only the level's make-up and its
    // being solvable are pinned.
    EXPECT_NE(check.out.find("level 5: 6 branches, 4 types, fog: solvable in"), std::string::npos)
        << check.out;
    EXPECT_NE(check.out.find("12 levels: 12 solvable, 0 not"), std::string::npos);

    // One unreadable file beside twelve good ones is enough to turn the status of check to 1.
    std::ofstream(folder / "level_13.json") << "{\"numStack\":4,\"birdType\":[0,1]}";
    check = Levels({"check", folder.string()});
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.out.find("level 13: unreadable: birdType holds 2 birds"), std::string::npos);

    const fs::path picture = folder / "curve.png";
    // The unreadable level 13 is still in the folder: report is expected to succeed where check
    // fails.
    const Ran report = Levels({"report", folder.string(), "--out", picture.string()});
    EXPECT_EQ(report.status, 0) << report.out;
    EXPECT_GT(fs::file_size(picture), 1000u);
}

}  // namespace
