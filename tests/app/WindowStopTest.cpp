// A stop signal in the desktop window ends the game as its other ends do:
// the player's data is written and the sound device is closed, so that a
// recording of the sound (OpenAL's wave-file output) is a finished wave file.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/posix/JsonFilePreferenceStore.h"
#include "engine/platform/posix/StopSignals.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/helpers/ChildProcess.h"
#include "tests/helpers/XvfbDisplay.h"

namespace {

std::uint32_t Word(const std::string& d, std::size_t at) {
    std::uint32_t v = 0;
    if (at + 4 <= d.size()) std::memcpy(&v, d.data() + at, 4);
    return v;
}

class WindowStopTest : public ::testing::TestWithParam<int> {};

TEST_P(WindowStopTest, WritesTheStoreAndFinishesTheSoundDevicesOutput) {
#if !defined(PERCH_APP_HAS_DESKTOP) || !defined(PERCH_HAS_OPENAL)
    GTEST_SKIP() << "this build has no desktop window or no OpenAL";
#else
    if (!std::filesystem::exists("/usr/bin/Xvfb"))
        GTEST_FAIL() << "Xvfb is not installed; scripts/setup installs it (package xvfb)";
    const perch_test::Display display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    perch_test::TempFolder dir;
    const auto wav = dir / "out.wav";
    std::ofstream(dir / "alsoft.conf") << "[wave]\nfile = " << wav.string() << "\n";
    ::setenv("ALSOFT_DRIVERS", "wave", 1);
    ::setenv("ALSOFT_CONF", (dir / "alsoft.conf").c_str(), 1);
    perch_test::ChildProcess game({PERCH_APP, "--data-dir", (dir / "data").string()});
    ::unsetenv("ALSOFT_DRIVERS");
    ::unsetenv("ALSOFT_CONF");
    ASSERT_TRUE(game.started());
    // The game plays: its recording grows past the header and its first
    // start's values are on disk (a generous limit for a slow build on a
    // busy machine).
    std::error_code ec;
    for (int waited = 0; std::filesystem::file_size(wav, ec) < (1u << 16) || ec ||
                         !std::filesystem::exists(dir / "data" / "prefs.json");
         waited += 20) {
        ASSERT_LT(waited, 120000) << "the window played no sound";
        ASSERT_EQ(game.Wait(20), -1) << "the game ended by itself";
    }
    game.Signal(GetParam());
    const int status = game.Wait(60000);
    ASSERT_NE(status, -1) << "the game did not end";
    ASSERT_TRUE(WIFEXITED(status)) << "the game died of signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);

    std::ifstream in(wav, std::ios::binary);
    const std::string d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(d.size(), 44u);
    ASSERT_EQ(d.compare(0, 4, "RIFF"), 0);
    EXPECT_EQ(Word(d, 4), d.size() - 8) << "the RIFF size was left unfinished";
    const std::size_t data = d.find("data", 12);
    ASSERT_NE(data, std::string::npos);
    EXPECT_EQ(Word(d, data + 4), d.size() - data - 8) << "the data size was left unfinished";

    engine::JsonFilePreferenceStore store(engine::JsonFileStoreOptions{.folder = dir / "data"});
    EXPECT_EQ(store.GetInt("numUndo"), 5);
#endif
}

INSTANTIATE_TEST_SUITE_P(Signals, WindowStopTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) {
                             return std::string(engine::StopSignalName(info.param));
                         });

}  // namespace
