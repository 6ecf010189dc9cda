/*
 * Turns the text of a level into a checked board, or into a sentence saying why it cannot be
 * played, and writes a board back as JSON. Parse reads the text under limits on nesting and number
 * of values, checks both keys and collects the birds, then hands over to Validate for the rules of
 * a winnable level. The first problem found ends the work.
 */
#include "game/core/LevelData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/platform/BoundedJson.h"

namespace game {

namespace {

using Json = nlohmann::json;

// A JSON integer, signed or unsigned, that fits in 64 bits; floats, booleans
// and everything else are not integers for a level file.
bool ReadInteger(const Json& value, std::int64_t& out) {
    // The unsigned case comes first because is_number_integer is true for unsigned values as well,
    // and one above INT64_MAX would then come out negative.
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(INT64_MAX)) return false;
        out = static_cast<std::int64_t>(u);
        return true;
    }
    if (value.is_number_integer()) {
        out = value.get<std::int64_t>();
        return true;
    }
    return false;
}

// A whole number beyond 64 bits: the JSON reader keeps one beyond the unsigned range as a
// float, so it is told apart from a fraction by its value.
bool WholeOutOfRange(const Json& value) {
    if (value.is_number_unsigned()) return value.get<std::uint64_t>() > std::uint64_t(INT64_MAX);
    if (!value.is_number_float()) return false;
    const double d = value.get<double>();
    // The limit is 2 to the power of 63, which a double holds exactly. 1e30 counts as out of
    // range, while 2.5 fails the floor test and 3.0 the size test.
    return std::isfinite(d) && d == std::floor(d) && std::fabs(d) >= 9223372036854775808.0;
}

// Such a number as a designer would read it: exact when it is held exactly, else in six digits.
std::string NumberText(const Json& value) {
    if (!value.is_number_float()) return value.dump();
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value.get<double>());
    return text;
}

std::string KindOf(const Json& value) {
    if (value.is_null()) return "null";
    if (value.is_boolean()) return "a boolean";
    // Tested before is_number, which is also true for floats. A float with a whole value, such as
    // 3.0, is called a fraction too.
    if (value.is_number_float()) return "a fraction";
    if (value.is_number()) return "a number out of range";
    if (value.is_string()) return "a string";
    if (value.is_array()) return "an array";
    return "an object";
}

// Empty when the board has room for the level's branches. Takes 64 bits so a
// huge count in a file is reported as it was written.
std::string BranchCountError(std::int64_t numStack, int maxBranches) {
    if (numStack < LevelData::kMinBranches) {
        return "numStack " + std::to_string(numStack) + " is below " +
               std::to_string(LevelData::kMinBranches) +
               ": a level needs at least one filled branch and two empty ones";
    }
    if (numStack > maxBranches) {
        return "numStack " + std::to_string(numStack) + " is more than the " +
               std::to_string(maxBranches) + " branches of the board";
    }
    return {};
}

}  // namespace

// Returns the first broken rule as text, or an empty string if there is none. Only the first
// BirdCount() entries are judged; surplus ones are no error.
std::string LevelData::Validate(int maxBranches, int skinCount) const {
    if (std::string error = BranchCountError(numStack, maxBranches); !error.empty()) return error;
    const int needed = BirdCount();
    if (static_cast<int>(birdType.size()) < needed) {
        return "birdType holds " + std::to_string(birdType.size()) + " birds, but numStack " +
               std::to_string(numStack) + " needs " + std::to_string(needed);
    }
    std::map<int, int> occurrences;
    for (int i = 0; i < needed; ++i) {
        const int type = birdType[i];
        if (type < 0) {
            return "bird " + std::to_string(i) + " has the negative type " + std::to_string(type);
        }
        if (type >= skinCount) {
            return "bird " + std::to_string(i) + " has type " + std::to_string(type) +
                   ", but only types 0 to " + std::to_string(skinCount - 1) + " have a skin";
        }
        ++occurrences[type];
    }
    for (const auto& [type, count] : occurrences) {
        // With four perches, eight birds of a type fill two branches, but six leave 6 % 4 = 2 that
        // can never complete one.
        if (count % kPerches != 0) {
            return "type " + std::to_string(type) + " occurs " + std::to_string(count) +
                   " times; a level can only be won when every type fills whole branches of " +
                   std::to_string(kPerches);
        }
    }
    return {};
}

// ordered_json keeps numStack first. Surplus birds are dropped, and the minimum keeps the end
// iterator inside a list that is too short.
std::string LevelData::ToJson() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["numStack"] = numStack;
    const int count = std::min(BirdCount(), static_cast<int>(birdType.size()));
    out["birdType"] = std::vector<int>(birdType.begin(), birdType.begin() + count);
    return out.dump();
}

// Each step relies on the one before: valid JSON, an object, numStack, birdType, then the single
// birds. On an error result.level keeps its default value.
LevelParseResult LevelData::Parse(std::string_view text, int maxBranches, int skinCount) {
    LevelParseResult result;
    const engine::BoundedJson read = engine::ReadBoundedJson(
        text, {.maxDepth = std::size_t(kMaxNesting), .maxValues = kMaxValues});
    switch (read.refusal) {
        case engine::BoundedJson::Refusal::None:
            break;
        case engine::BoundedJson::Refusal::TooManyValues:
            result.error = "the level text holds more than " + std::to_string(kMaxValues) +
                           " values; a level needs far fewer";
            return result;
        case engine::BoundedJson::Refusal::TooDeep:
            result.error = "the level text nests arrays and objects more than " +
                           std::to_string(kMaxNesting) + " deep";
            return result;
        case engine::BoundedJson::Refusal::TooLong:
        case engine::BoundedJson::Refusal::NotJson:
            result.error = "the level text is not JSON";
            return result;
    }
    const Json& doc = read.value;
    if (!doc.is_object()) {
        result.error = "the level text is " + KindOf(doc) + ", not a JSON object";
        return result;
    }

    const auto stackIt = doc.find("numStack");
    if (stackIt == doc.end()) {
        result.error = "the key \"numStack\" is missing";
        return result;
    }
    std::int64_t numStack = 0;
    if (!ReadInteger(*stackIt, numStack)) {
        // A whole number beyond 64 bits is reported by size, its sign choosing the bound: 1e30 is
        // more than the board's branches, -1e30 is below the minimum.
        if (WholeOutOfRange(*stackIt))
            result.error =
                "numStack " + NumberText(*stackIt) + " is out of range: " +
                (stackIt->get<double>() > 0
                     ? "more than the " + std::to_string(maxBranches) + " branches of the board"
                     : "below " + std::to_string(LevelData::kMinBranches));
        else
            result.error = "\"numStack\" is " + KindOf(*stackIt) + ", not an integer";
        return result;
    }

    const auto birdsIt = doc.find("birdType");
    if (birdsIt == doc.end()) {
        result.error = "the key \"birdType\" is missing";
        return result;
    }
    if (!birdsIt->is_array()) {
        result.error = "\"birdType\" is " + KindOf(*birdsIt) + ", not an array";
        return result;
    }

    // Checked while numStack still has 64 bits; cast to int first, 4294967299 would shrink to 3
    // and could pass.
    result.error = BranchCountError(numStack, maxBranches);
    if (!result.ok()) return result;

    LevelData level;
    level.numStack = static_cast<int>(numStack);
    const size_t needed = static_cast<size_t>(level.BirdCount());
    // Entries beyond those needed are not read, so a stray value there does not fail the level. A
    // short list is read to its end and left for Validate to report.
    const size_t readCount = std::min(needed, birdsIt->size());
    level.birdType.reserve(readCount);
    for (size_t i = 0; i < readCount; ++i) {
        const Json& entry = (*birdsIt)[i];
        std::int64_t type = 0;
        // Comes before ReadInteger, which refuses such numbers too but would lead to the message
        // about a wrong kind.
        if (WholeOutOfRange(entry)) {
            result.error = "bird " + std::to_string(i) + " has the type " + NumberText(entry) +
                           ", far outside the types that have a skin";
            return result;
        }
        if (!ReadInteger(entry, type)) {
            result.error = "\"birdType\" entry " + std::to_string(i) + " is " + KindOf(entry) +
                           ", not an integer";
            return result;
        }
        // Guards the cast below, which would turn 4294967296 into type 0.
        if (type < INT32_MIN || type > INT32_MAX) {
            result.error = "bird " + std::to_string(i) + " has the type " + std::to_string(type) +
                           ", far outside the types that have a skin";
            return result;
        }
        level.birdType.push_back(static_cast<int>(type));
    }

    result.error = level.Validate(maxBranches, skinCount);
    if (result.ok()) result.level = std::move(level);
    return result;
}

}  // namespace game
