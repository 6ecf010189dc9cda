// Kills a process that keeps rewriting the store at random moments, over and
// over, and checks after every kill that the store on disk reads whole: each
// key holds the value of the last round or the one before, and nothing the
// writer was told is on disk has been lost.
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "engine/platform/MemoryLog.h"
#include "engine/platform/PreferenceJson.h"
#include "engine/platform/posix/AtomicFile.h"
#include "engine/platform/posix/JsonFilePreferenceStore.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/helpers/ChildProcess.h"

namespace engine {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int kKills = 100;  // sanitized helpers start slowly
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kKills = 100;
#else
constexpr int kKills = 300;
#endif
#else
constexpr int kKills = 300;
#endif

int LastAck(const std::string& output) {
    int last = 0;
    std::size_t at = 0;
    while ((at = output.find("ack ", at)) != std::string::npos) {
        last = std::stoi(output.substr(at + 4));
        at += 4;
    }
    return last;
}

TEST(PreferenceKillTest, AKilledWriterNeverLeavesAHalfWrittenOrOlderStore) {
    perch_test::TempFolder folder;
    std::mt19937 timing(12345);
    std::uniform_int_distribution<int> delayMicros(0, 8000);
    int counter = 0;
    int kills = 0;
    for (int round = 0; round < kKills; ++round) {
        perch_test::ChildProcess writer("prefs_helper", {"churn", folder.path().string()});
        ASSERT_TRUE(writer.started());
        // Loading only reads; the kills that matter come while it writes.
        ASSERT_TRUE(writer.WaitFor("ready\n"));
        // Every tenth writer first gets a round onto the disk, so the run
        // makes progress however slow the disk is.
        if (round % 10 == 0) {
            ASSERT_TRUE(writer.WaitFor("ack "));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(timing)));
        writer.Kill();
        const int status = writer.Wait();
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
        ++kills;
        const int acked = LastAck(writer.ReadAll());

        MemoryLog log;
        JsonFilePreferenceStore store(JsonFileStoreOptions{.folder = folder.path(), .log = &log});
        ASSERT_TRUE(log.Lines().empty()) << "after kill " << round << ": " << log.Lines()[0].text;
        const int now = store.GetInt("counter");
        ASSERT_GE(now, counter) << "a kill lost a stored round";
        ASSERT_GE(now, acked) << "a round the writer saw on disk is gone";
        ASSERT_LE(now, std::max(acked, counter) + 4);
        if (now > 0) {
            const int a = store.GetInt("a");
            const float b = store.GetFloat("b");
            const std::string s = store.GetString("s");
            ASSERT_TRUE(a == now || a == now + 1) << a << " vs " << now;
            ASSERT_TRUE(b == now + 0.5f || b == now + 1.5f) << b << " vs " << now;
            ASSERT_TRUE(s == "v" + std::to_string(now) || s == "v" + std::to_string(now + 1)) << s;
        }
        const FileRead backup = ReadBoundedFile(PosixFiles(), store.backupFile(), 1 << 20);
        if (backup.status == ReadStatus::Ok) {
            const PreferenceParse parsed = ParsePreferences(backup.text);
            ASSERT_TRUE(parsed.ok() && parsed.skipped.empty()) << parsed.error;
        }
        counter = now;
    }
    EXPECT_EQ(kills, kKills);
    // Killed writers leave temporary files; the next start clears them.
    int leftovers = 0;
    for (const auto& item : std::filesystem::directory_iterator(folder.path())) {
        leftovers += item.path().filename().string().find(kTemporaryMark) != std::string::npos;
    }
    EXPECT_LE(leftovers, 2);
    // The kills must have landed while rounds were being written.
    EXPECT_GE(counter, 4 * (kKills / 10));
}

}  // namespace
}  // namespace engine
