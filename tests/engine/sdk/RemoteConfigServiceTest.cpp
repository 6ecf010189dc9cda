/*
 * Checks how remote values reach the game and how the file or text that holds them is judged. A
 * source's Fetch delivers values, which GetValue returns only after ActivateAsync; until then, and
 * for keys the source lacks, the defaults answer. FetchAsync and ActivateAsync finish later, so
 * tests call WaitIdle before they look at the outcome. Sources held in memory drive the service
 * through AppServices, while JsonFileRemoteSource and RemoteValuesFromText are also tested
 * directly, with a MemoryLog catching what they report.
 */
#include "engine/sdk/RemoteConfigService.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "engine/platform/FakeClock.h"
#include "engine/platform/MemoryLog.h"
#include "engine/platform/posix/FaultyFileLayer.h"
#include "engine/platform/posix/MemoryFileLayer.h"
#include "engine/sdk/AppServices.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

using namespace engine::sdk;
using nlohmann::json;

struct BoolCase {
    json value;
    bool expected;
};

TEST(RemoteConfigServiceTest, ValuesReadAsBooleans) {
    // Numbers are true unless zero, so 0.5 must not be cut down to 0 first. Strings count by their
    // word, not by being non-empty: "0" and "maybe" are false. Null and an array read as false
    // instead of throwing.
    const BoolCase cases[] = {
        {true, true},  {false, false},   {1, true},        {0, false},
        {0.5, true},   {"true", true},   {"TRUE", true},   {"1", true},
        {"yes", true}, {"on", true},     {"false", false}, {"0", false},
        {"", false},   {"maybe", false}, {nullptr, false}, {json::array(), false}};
    for (const BoolCase& c : cases)
        EXPECT_EQ((ConfigValue{c.value, ValueSource::Remote}.BooleanValue()), c.expected)
            << c.value.dump();
    EXPECT_FALSE(ConfigValue{}.BooleanValue());  // a key the service does not know
}

TEST(RemoteConfigServiceTest, ActiveValuesComeBeforeDefaultsAndOnlyAfterActivation) {
    MemoryRemoteSource source;
    engine::FakeClock clock;
    // The source and the clock are declared before the services that point to them, so they are
    // destroyed after them. The other tests keep the same order.
    AppServices app({.remoteSource = &source, .clock = &clock});
    RemoteConfigService& remote = app.remoteConfig();
    // No WaitIdle follows before the Default check below, so the defaults have to hold as soon as
    // this call returns.
    remote.SetDefaultsAsync({{"ads_skip", false}, {"config_test_int", 1}});
    source.Set("ads_skip", true);
    source.Set("ads_hint", "true");
    EXPECT_EQ(remote.GetValue("ads_skip").source, ValueSource::Default);
    // A key with neither an active value nor a default reports Static, even though the source
    // already holds one for it.
    EXPECT_EQ(remote.GetValue("ads_hint").source, ValueSource::Static);

    Task<bool> fetch = remote.FetchAsync(0);
    app.WaitIdle();
    ASSERT_EQ(fetch.status(), TaskStatus::Completed);
    EXPECT_EQ(remote.Info().lastFetchStatus, FetchStatus::Success);
    EXPECT_EQ(remote.Info().fetchTime, clock.LocalNowSeconds());
    // Fetched, not active yet.
    EXPECT_FALSE(remote.GetValue("ads_skip").BooleanValue());
    remote.ActivateAsync();
    app.WaitIdle();
    EXPECT_TRUE(remote.GetValue("ads_skip").BooleanValue());
    EXPECT_TRUE(remote.GetValue("ads_hint").BooleanValue());
    // The source never had this key, so activation must lay the fetched values over the defaults
    // and not replace the whole set.
    EXPECT_EQ(remote.GetValue("config_test_int").LongValue(), 1);
}

TEST(RemoteConfigServiceTest, AFailedFetchKeepsWhatIsActiveAndSaysWhy) {
    MemoryRemoteSource source;
    engine::FakeClock clock;
    AppServices app({.remoteSource = &source, .clock = &clock});
    RemoteConfigService& remote = app.remoteConfig();
    source.Set("ads_hint", true);
    remote.FetchAsync(0);
    // Queued right behind the fetch without a wait between them: the activation must run after the
    // fetch has ended, or there would be nothing to activate.
    remote.ActivateAsync();
    app.WaitIdle();
    source.Set("ads_hint", false);
    // The source now holds false, but the next fetch fails, so that false must not get through.
    source.FailNext({.outcome = RemoteFetch::Outcome::Throttled, .throttleSeconds = 60});
    Task<bool> fetch = remote.FetchAsync(0);
    app.WaitIdle();
    EXPECT_EQ(fetch.status(), TaskStatus::Faulted);
    EXPECT_EQ(remote.Info().lastFetchStatus, FetchStatus::Failure);
    EXPECT_EQ(remote.Info().lastFetchFailureReason, FetchFailureReason::Throttled);
    // The end of the throttling is the clock's present time plus the 60 seconds the source gave.
    EXPECT_EQ(remote.Info().throttledEndTime, clock.LocalNowSeconds() + 60);
    // Activating after a failed fetch must change nothing: the true read below can only come from
    // the first fetch.
    remote.ActivateAsync();
    app.WaitIdle();
    EXPECT_TRUE(remote.GetValue("ads_hint").BooleanValue());
}

// A source whose answer is still on its way (the page's fetch of its file).
class LateSource final : public IRemoteSource {
public:
    RemoteFetch Fetch() override {
        // The count lets the test see that Fetch is not called before the answer has come.
        ++fetches;
        return {.values = {{"ads_skip", true}}};
    }
    bool Answered() const override { return answered; }
    // Only one callback is kept; a second registration would replace the first.
    void WhenAnswered(std::function<void()> t) override { then = std::move(t); }
    // The flag is set before the callback runs, so a callback that asks Answered gets true. With
    // no callback registered, only the flag changes.
    void Answer() {
        answered = true;
        if (then) then();
    }
    bool answered = false;
    int fetches = 0;
    std::function<void()> then;
};

TEST(RemoteConfigServiceTest, AnAnswerStillOnItsWayKeepsTheFetchPendingUntilItComes) {
    LateSource source;
    engine::FakeClock clock;
    AppServices app({.remoteSource = &source, .clock = &clock});
    RemoteConfigService& remote = app.remoteConfig();
    Task<bool> fetch = remote.FetchAsync(0);
    // WaitIdle must return here although the fetch is unfinished: a fetch waiting for its answer
    // does not count as running work, or this call would never end.
    app.WaitIdle();
    EXPECT_EQ(fetch.status(), TaskStatus::Pending);
    EXPECT_EQ(remote.Info().lastFetchStatus, FetchStatus::Pending);
    EXPECT_EQ(source.fetches, 0);
    source.Answer();
    // Answer only sets the waiting fetch going again; its task is sure to have ended only after
    // this second wait.
    app.WaitIdle();
    EXPECT_EQ(fetch.status(), TaskStatus::Completed);
    EXPECT_EQ(source.fetches, 1);
    remote.ActivateAsync();
    app.WaitIdle();
    EXPECT_TRUE(remote.GetValue("ads_skip").BooleanValue());
}

TEST(RemoteConfigServiceTest, FetchesUnderWayWhenTheServicesCloseEndWithoutValues) {
    MemoryRemoteSource source;
    // The tasks live outside the scope so that their final state can be read once the services are
    // gone. These first values are replaced by the tasks FetchAsync returns.
    Task<bool> first = Task<bool>::Make(), second = Task<bool>::Make();
    {
        AppServices app({.remoteSource = &source});
        source.Hold(true);
        first = app.remoteConfig().FetchAsync(0);
        // The loop after this call waits until the source has been asked once. Otherwise the
        // services could close before the first fetch had begun, and it might not end as Faulted.
        second = app.remoteConfig().FetchAsync(0);
        while (source.fetches() == 0) std::this_thread::yield();  // the first is under way
    }
    // The held fetch gives up; the queued one is dropped or gives up too:
    // no task is left waiting for ever, and none claims values.
    EXPECT_EQ(first.status(), TaskStatus::Faulted);
    // Whether the second fetch had begun when the services closed depends on timing, so both
    // endings are accepted.
    EXPECT_TRUE(second.status() == TaskStatus::Canceled || second.status() == TaskStatus::Faulted);
}

class RemoteFileTest : public ::testing::Test {
protected:
    // Opening the stream empties the file first, and the temporary closes at the end of the
    // statement, so each call leaves exactly the given text for the next Fetch.
    void Write(const std::string& text) { std::ofstream(dir / "remote-config.json") << text; }
    // A new source is made for each call, so nothing a source remembers carries over from one
    // fetch to the next; only the log is shared.
    RemoteFetch Fetch() { return JsonFileRemoteSource(dir / "remote-config.json", &log).Fetch(); }
    perch_test::TempFolder dir;
    engine::MemoryLog log;
};

TEST_F(RemoteFileTest, TheFileHoldsKeysAndValues) {
    Write(R"({"ads_skip": true, "ads_hint": "false", "config_test_int": 7})");
    const RemoteFetch got = Fetch();
    ASSERT_EQ(got.outcome, RemoteFetch::Outcome::Values);
    EXPECT_EQ(got.values.at("ads_skip"), true);
    // Values keep their JSON type: the text "false" stays a string here and becomes a boolean only
    // when BooleanValue reads it.
    EXPECT_EQ(got.values.at("ads_hint"), "false");
    EXPECT_EQ(got.values.size(), 3u);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(RemoteFileTest, NoFileHoldsNoValues) {
    const RemoteFetch got = Fetch();
    // A missing file is a success with an empty set, not an Error, so a fetch from it does not
    // fail.
    EXPECT_EQ(got.outcome, RemoteFetch::Outcome::Values);
    EXPECT_TRUE(got.values.empty());
    EXPECT_TRUE(log.Lines().empty());
}

// A file the player named (--remote-config) that is not there is said once,
// however often the game fetches; the defaults hold. The data folder's own
// file, missing, is the usual case and says nothing (above).
TEST_F(RemoteFileTest, ANamedFileThatIsNotThereIsSaidOnceAndTheDefaultsHold) {
    // One source serves all three fetches, unlike the fixture's Fetch, because the test is about
    // what it says across them.
    JsonFileRemoteSource source(dir / "named.json", &log, JsonFileRemoteSource::Origin::Named);
    for (int fetch = 0; fetch < 3; ++fetch) {
        const RemoteFetch got = source.Fetch();
        EXPECT_EQ(got.outcome, RemoteFetch::Outcome::Values);
        EXPECT_TRUE(got.values.empty());
    }
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, engine::LogLevel::Warning);
    EXPECT_EQ(lines[0].text, "remote config: " + (dir / "named.json").string() +
                                 ": no such file; the default values are used");
    // Once it is there it is read as any file.
    std::ofstream(dir / "named.json") << R"({"ads_hint": true})";
    // The earlier misses must not be remembered as an answer: the same source looks for the file
    // again and adds no further line.
    EXPECT_EQ(source.Fetch().values.at("ads_hint"), true);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(RemoteFileTest, ABrokenFileIsNamedAndIgnored) {
    // This is well-formed JSON of 200006 characters, far below the size limit, so only its nesting
    // of 100000 arrays can get it refused. Code that recursed once per level could run out of
    // stack here.
    const std::string deep = "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    // The texts fail in different ways: cut off in the middle, valid JSON that is not an object,
    // and empty. An empty file is an error, unlike a missing one.
    for (const std::string& text : {std::string("{\"ads_skip\": tru"), std::string("[true]"),
                                    std::string(), std::string("\"ads_skip\""), deep}) {
        Write(text);
        // The log is shared by all rounds, so the mark limits the count below to the lines of this
        // round.
        const std::size_t mark = log.NextIndex();
        const RemoteFetch got = Fetch();
        EXPECT_EQ(got.outcome, RemoteFetch::Outcome::Error) << text.substr(0, 40);
        EXPECT_TRUE(got.values.empty());
        const auto lines = log.Lines(mark);
        ASSERT_EQ(lines.size(), 1u) << text.substr(0, 40);
        EXPECT_EQ(lines[0].level, engine::LogLevel::Error);
        EXPECT_NE(lines[0].text.find("remote-config.json"), std::string::npos);
        EXPECT_NE(lines[0].text.find("ignored"), std::string::npos);
    }
}

// One read failure to stage: the nth call of the given kind fails with the given errno value. The
// count starts at 1, and the name becomes the suffix of the test's name.
struct RemoteReadFault {
    const char* name;
    engine::FileOp op;
    int nth;  // which call of the kind fails
    int error;
};

class RemoteFileReadErrorTest : public ::testing::TestWithParam<RemoteReadFault> {};

// The remote values file cannot be read (at its open, its stat, a read
// half-way): the fetch fails with one error line naming the file and the
// error, the values already active stay, and the next fetch once the disk
// reads again takes the file's new values.
TEST_P(RemoteFileReadErrorTest, AFetchFailsSayingWhyAndTheActiveValuesStay) {
    const RemoteReadFault fault = GetParam();
    // The path exists only in the MemoryFileLayer below, so the test does not touch the real disk.
    const std::filesystem::path file = "/data/perch/remote-config.json";
    engine::MemoryFileLayer disk;
    // Larger than one read, so that a read can fail half-way.
    const auto values = [](bool hint) {
        return std::string(R"({"ads_hint": )") + (hint ? "true" : "false") +
               std::string(20000, ' ') + "}";
    };
    disk.Put(file, values(true));
    // The faulty layer wraps the memory one, so Put on the disk changes what the source reads
    // through it.
    engine::FaultyFileLayer files(disk);
    engine::MemoryLog log;
    JsonFileRemoteSource source(file, &log, JsonFileRemoteSource::Origin::DataFolder, &files);
    AppServices app({.remoteSource = &source});
    RemoteConfigService& remote = app.remoteConfig();
    remote.FetchAsync(0);
    remote.ActivateAsync();
    app.WaitIdle();
    ASSERT_TRUE(remote.GetValue("ads_hint").BooleanValue());

    disk.Put(file, values(false));
    // The first fetch has already opened and read the file, so nth has to count from here for the
    // fault to strike the next fetch.
    files.FailCall(fault.op, fault.nth, fault.error);
    const std::size_t mark = log.NextIndex();
    Task<bool> failed = remote.FetchAsync(0);
    remote.ActivateAsync();
    app.WaitIdle();
    EXPECT_EQ(failed.status(), TaskStatus::Faulted);
    EXPECT_EQ(remote.Info().lastFetchStatus, FetchStatus::Failure);
    // The file now says false, so a true here shows that the failed fetch passed on none of its
    // content.
    EXPECT_TRUE(remote.GetValue("ads_hint").BooleanValue());
    const auto lines = log.Lines(mark);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, engine::LogLevel::Error);
    EXPECT_NE(lines[0].text.find(file.string()), std::string::npos) << lines[0].text;
    // The line must carry the system's own text for the error, which tells a refused permission
    // (EACCES) from a failing disk (EIO).
    EXPECT_NE(lines[0].text.find(std::strerror(fault.error)), std::string::npos) << lines[0].text;
    EXPECT_NE(lines[0].text.find("the file is ignored"), std::string::npos) << lines[0].text;

    files.Heal();
    Task<bool> healed = remote.FetchAsync(0);
    remote.ActivateAsync();
    app.WaitIdle();
    EXPECT_EQ(healed.status(), TaskStatus::Completed);
    // The change made before the fault arrives now, so the source reads the file anew and does not
    // hold on to its failure.
    EXPECT_FALSE(remote.GetValue("ads_hint").BooleanValue());
}

// There is a fault for each step of reading: open, stat, first read and second read. The last
// relies on the padded text needing more than one read.
INSTANTIATE_TEST_SUITE_P(
    Faults, RemoteFileReadErrorTest,
    ::testing::Values(RemoteReadFault{"OpenEIO", engine::FileOp::Open, 1, EIO},
                      RemoteReadFault{"OpenEACCES", engine::FileOp::Open, 1, EACCES},
                      RemoteReadFault{"StatEIO", engine::FileOp::Fstat, 1, EIO},
                      RemoteReadFault{"FirstReadEIO", engine::FileOp::Read, 1, EIO},
                      RemoteReadFault{"ReadHalfWayEIO", engine::FileOp::Read, 2, EIO}),
    [](const auto& info) { return std::string(info.param.name); });

// A text read anywhere (the page fetches its file) goes by the file's rules,
// its size limit included.
TEST(RemoteTextTest, ATextReadAnywhereGoesByTheFilesRules) {
    constexpr std::size_t kMax = JsonFileRemoteSource::kMaxBytes;
    const std::string object = R"({"ads_skip": true})";
    // Fills up with trailing spaces, which JSON allows. The object has 18 characters, so
    // padded(kMax) adds 1048558 of them. A size below 18 would wrap around in the unsigned
    // subtraction.
    const auto padded = [&](std::size_t size) {
        return object + std::string(size - object.size(), ' ');
    };
    struct Case {
        std::string text;
        bool values;
        const char* why;  // with an error: what its line says
    };
    // The limit is inclusive: 1048576 bytes are accepted and 1048577 are not. The longer text is
    // still valid JSON, so nothing but its size can get it refused.
    const Case cases[] = {{object, true, ""},
                          {padded(kMax), true, ""},
                          {padded(kMax + 1), false, "larger than 1048576 bytes"},
                          {"{\"ads_skip\": tru", false, "not valid JSON"},
                          {"[true]", false, "not a JSON object of keys and values"}};
    for (const Case& c : cases) {
        engine::MemoryLog log;
        const RemoteFetch got = RemoteValuesFromText("remote-config.json", c.text, &log);
        if (c.values) {
            ASSERT_EQ(got.outcome, RemoteFetch::Outcome::Values) << c.text.size();
            EXPECT_EQ(got.values.at("ads_skip"), true);
            EXPECT_TRUE(log.Lines().empty());
            continue;
        }
        EXPECT_EQ(got.outcome, RemoteFetch::Outcome::Error) << c.text.size();
        EXPECT_TRUE(got.values.empty());
        const auto lines = log.Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, engine::LogLevel::Error);
        // The whole line is compared, so a change of wording in the reader has to be made here
        // too. The name passed in serves as the label in the message.
        EXPECT_EQ(lines[0].text, std::string("remote config: remote-config.json: ") + c.why +
                                     "; the file is ignored");
    }
}

// The server has no values file (the page's fetch answered 404): the fetch
// succeeds with no values, so what was fetched before gives way to the
// defaults, and one info line says why.
TEST(RemoteTextTest, AFileTheServerDoesNotHaveLeavesTheDefaultsAndSaysSoOnce) {
    // The log is a member, so it lasts as long as the source and can be read after the fetches.
    // Starting with missing false gives the first fetch a value that can later be lost.
    struct PageLike final : IRemoteSource {
        RemoteFetch Fetch() override {
            return missing ? RemoteFileMissing("remote-config.json", &log)
                           : RemoteFetch{.values = {{"ads_skip", true}}};
        }
        bool missing = false;
        engine::MemoryLog log;
    } source;
    AppServices app({.remoteSource = &source});
    RemoteConfigService& remote = app.remoteConfig();
    remote.SetDefaultsAsync({{"ads_skip", false}});
    remote.FetchAsync(0);
    remote.ActivateAsync();
    app.WaitIdle();
    ASSERT_TRUE(remote.GetValue("ads_skip").BooleanValue());

    // Changed only after WaitIdle, when no fetch is running that could read the flag at the same
    // time.
    source.missing = true;
    Task<bool> fetch = remote.FetchAsync(0);
    // Activating the empty set must drop the earlier true, so that the key falls back to its
    // default. A failed fetch would have left the true in place.
    remote.ActivateAsync();
    app.WaitIdle();
    EXPECT_EQ(fetch.status(), TaskStatus::Completed);
    EXPECT_EQ(remote.GetValue("ads_skip").source, ValueSource::Default);
    EXPECT_FALSE(remote.GetValue("ads_skip").BooleanValue());
    const auto lines = source.log.Lines();
    // No mark is needed: the first fetch logs nothing, so the single line has to come from the
    // second.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, engine::LogLevel::Info);
    EXPECT_EQ(lines[0].text,
              "remote config: remote-config.json: not on the server (404); the default values "
              "are used");
}

}  // namespace
