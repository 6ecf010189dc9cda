// Every reader of outside JSON goes through the one bounded reader and keeps
// its own bound and words: a text one level deeper than its bound is refused
// for its depth, one at its bound is read (and refused, if at all, for what it
// holds).
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/AppOptions.h"
#include "app/HostSetup.h"
#include "app/harness/GameHost.h"
#include "app/harness/control/ControlSession.h"
#include "engine/platform/PreferenceJson.h"
#include "engine/sdk/RemoteSource.h"
#include "game/core/LevelData.h"
#include "game/services/ServiceSettings.h"

namespace {

std::string Nested(int depth) {
    return std::string(size_t(depth), '[') + std::string(size_t(depth), ']');
}

std::string ControlError(const std::string& line) {
    AppOptions options;
    options.headless = true;
    GameHost host(HostSetupOf(options));
    ControlSession session(host);
    const nlohmann::json reply = nlohmann::json::parse(session.HandleLine(line));
    return reply.value("ok", true) ? "" : reply["error"]["message"].get<std::string>();
}

struct Reader {
    const char* name;
    int depth;  // the deepest nesting it reads
    std::function<std::string(const std::string&)> error;
    std::string tooDeep;  // its words for a text nested deeper
    std::string atBound;  // its words for an array nested as deep as it reads
};

const std::vector<Reader>& Readers() {
    static const std::vector<Reader> readers = {
        {"StoreCopy", 8, [](const std::string& t) { return engine::ParsePreferences(t).error; },
         "the text is nested too deeply", "the file does not hold a JSON object"},
        {"RemoteValues", int(engine::sdk::kMaxRemoteDepth),
         [](const std::string& t) {
             std::string error;
             engine::sdk::ParseRemoteValues(t, error);
             return error;
         },
         "nested more than 64 levels deep", "not a JSON object of keys and values"},
        {"ServiceSettings", 16,
         [](const std::string& t) {
             std::vector<std::string> problems;
             game::ParseServiceSettings(t, problems);
             return problems.empty() ? std::string() : problems.front();
         },
         "the settings file nests deeper than 16 levels", "the settings file is not a JSON object"},
        {"LevelFile", game::LevelData::kMaxNesting,
         [](const std::string& t) {
             return game::LevelData::Parse(t, game::LevelData::kBoardBranches,
                                           game::LevelData::kBirdSkins)
                 .error;
         },
         "the level text nests arrays and objects more than 32 deep",
         "the level text is an array, not a JSON object"},
        {"ControlLine", int(ControlSession::kMaxDepth), ControlError,
         "request is nested more than 64 levels deep", "request must be a JSON object"},
    };
    return readers;
}

TEST(OutsideJsonBoundsTest, EachReaderKeepsItsBoundAndItsWords) {
    for (const Reader& r : Readers()) {
        EXPECT_EQ(r.error(Nested(r.depth + 1)), r.tooDeep) << r.name;
        EXPECT_EQ(r.error(Nested(r.depth)), r.atBound) << r.name;
        // Brackets inside a string are text, not nesting.
        EXPECT_EQ(r.error("[\"" + std::string(size_t(r.depth) + 1, '[') + "\"]"), r.atBound)
            << r.name;
    }
}

TEST(OutsideJsonBoundsTest, LongTextsAreRefusedByTheirSize) {
    const std::string padded =
        "{\"k\":\"" + std::string(engine::sdk::JsonFileRemoteSource::kMaxBytes, 'x') + "\"}";
    std::string error;
    EXPECT_FALSE(engine::sdk::ParseRemoteValues(padded, error));
    EXPECT_EQ(error, "larger than 1048576 bytes");
    const std::string line =
        "{\"cmd\":\"state\",\"pad\":\"" + std::string(ControlSession::kMaxLine, 'x') + "\"}";
    EXPECT_EQ(ControlError(line), "request line is too long");
}

}  // namespace
