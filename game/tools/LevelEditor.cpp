/*
 * Turns the designer's typed lists into dealt level records. Each run goes through Validate, which
 * parses the text into the shared levels and numBottles lists, and then Make, which deals,
 * optionally certifies, and sends out one record per level. Make reads those lists without
 * checking them, so Validate has to succeed first. A preset is a series of such runs, one per
 * group of lines, whose records are gathered into one list.
 */
#include "game/tools/LevelEditor.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "engine/ui/InputField.h"
#include "game/tools/LevelBoard.h"
#include "game/tools/LevelDesigner.h"
#include "game/tools/LevelSolver.h"
#include "game/util/CUtils.h"
#include "game/util/GameServices.h"

namespace game {

namespace {

constexpr std::string_view kEmptyField = "The input field can't be empty";
constexpr std::string_view kRangeBelowOne = "From level and to level must be larger than 1";
constexpr std::string_view kRangeOrder = "From level must be smaller than to level";
constexpr std::string_view kLevelBelowOne = "The level must be larger than 1";
constexpr std::string_view kTooFewBranches = "The number of bottles must be larger than 3";
constexpr std::string_view kTooManyBranches = "The number of bottles must be smaller than 19";
constexpr int kFewestBranches = 4;
constexpr int kMostBranches = 18;
// The tool's bounds let through more branches than the game's board has; a
// record with more could never be played, so the board's count bounds it too.
// Every board that fits can be certified.
static_assert(LevelData::kBoardBranches <= LevelSolver::kMaxBranches);

std::string TooManyForTheBoard(int count) {
    return "The board holds at most " + std::to_string(LevelData::kBoardBranches) + " branches; " +
           std::to_string(count) + " do not fit";
}

std::string_view Trim(std::string_view s) {
    const auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
    };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Empty parts are kept, so "1,,2" gives three parts and a trailing comma gives an empty last one,
// which ReadWhole then refuses. The parts are views into the caller's text and must not outlive
// it.
std::vector<std::string_view> Split(std::string_view s, char at) {
    std::vector<std::string_view> parts;
    for (;;) {
        const size_t cut = s.find(at);
        parts.push_back(s.substr(0, cut));
        if (cut == std::string_view::npos) return parts;
        s.remove_prefix(cut + 1);
    }
}

// A whole number as a designer types it: an optional sign, then digits, with
// blanks around it; it must fit an int.
bool ReadWhole(std::string_view text, int& out) {
    text = Trim(text);
    // std::from_chars takes a leading minus but not a plus, so the plus is removed by hand.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, out);
    // Both tests are needed: the error catches text without digits and values outside int, while
    // the end check catches leftovers, as in "12a", where parsing stops happily after 12.
    return error == std::errc{} && ptr == end;
}

std::string NotAWholeNumber(std::string_view item) {
    return "\"" + std::string(Trim(item)) + "\" is not a whole number";
}

}  // namespace

LevelEditor::Status LevelEditor::Generate() {
    const std::string levelText = levelField ? levelField->text() : std::string();
    const std::string bottleText = numBottleField ? numBottleField->text() : std::string();
    return Generate(levelText, bottleText);
}

LevelEditor::Status LevelEditor::Generate(std::string_view levelText,
                                          std::string_view numBottleText) {
    // Cleared before validation, so a refused run does not leave the previous run's records
    // looking like its own.
    records.clear();
    const Status status = Validate(levelText, numBottleText);
    return status == Status::Done ? Make() : status;
}

LevelEditor::Status LevelEditor::GeneratePreset() {
    const std::string text = presetField ? presetField->text() : std::string();
    return GeneratePreset(text);
}

LevelEditor::Status LevelEditor::GeneratePreset(std::string_view presetText) {
    records.clear();
    const std::string_view text = Trim(presetText);
    if (text.empty()) {
        log->LogError(kEmptyField);
        return Status::Invalid;
    }
    std::vector<std::string_view> lines = Split(text, '\n');
    for (std::string_view& line : lines) {
        // Text with Windows line ends keeps a '\r' on each line after the split at '\n'.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    }
    log->Log("lines : " + std::string(lines.front()));
    Status first = Status::Done;
    // Make appends to records, which is emptied after each group; the whole preset's records
    // collect here and are moved back at the end.
    std::vector<GeneratedLevel> made;
    // The last group may lack its separator: five lines give groups at 0 and 3, while with four
    // lines the fourth has no branch counts and is ignored.
    for (size_t group = 0; group + 1 < lines.size(); group += 3) {
        const std::string_view levelText = lines[group];
        const std::string_view bottleText = lines[group + 1];
        log->Log("levelText : " + std::string(levelText));
        log->Log("numBottleText : " + std::string(bottleText));
        Status status = Validate(levelText, bottleText);
        if (status == Status::Done) status = Make();
        // Done even when the group failed, because Make may have finished some records before it
        // stopped.
        made.insert(made.end(), records.begin(), records.end());
        records.clear();
        if (status != Status::Done && first == Status::Done) first = status;
        if (status == Status::NotANumber) break;
    }
    records = std::move(made);
    return first;
}

// Fills levels and numBottles as its result. Once parsing has begun, each refusal goes through
// fail, which empties both, so a half-read list is never left behind.
LevelEditor::Status LevelEditor::Validate(std::string_view levelText,
                                          std::string_view numBottleText) {
    levels.clear();
    numBottles.clear();
    if (levelText.empty() || numBottleText.empty()) {
        log->LogError(kEmptyField);
        return Status::Invalid;
    }
    const auto fail = [this](std::string_view error, Status status) {
        levels.clear();
        numBottles.clear();
        log->LogError(error);
        return status;
    };

    for (const std::string_view item : Split(levelText, ',')) {
        int level = 0;
        // A plain number, a negative one included, is one level; otherwise a
        // "-" makes it a range.
        if (ReadWhole(item, level) || item.find('-') == std::string_view::npos) {
            if (!ReadWhole(item, level)) return fail(NotAWholeNumber(item), Status::NotANumber);
            if (level < 1) return fail(kLevelBelowOne, Status::Invalid);
            levels.push_back(level);
        } else {
            // A minus sign is also a separator here, so "-3-5" and "1--5" both split into three
            // ends and are refused.
            const std::vector<std::string_view> ends = Split(item, '-');
            if (ends.size() > 2) {
                return fail("\"" + std::string(Trim(item)) +
                                "\" is not a range: a range is two levels joined by one \"-\"",
                            Status::Invalid);
            }
            int from = 0, to = 0;
            if (!ReadWhole(ends[0], from))
                return fail(NotAWholeNumber(ends[0]), Status::NotANumber);
            if (!ReadWhole(ends[1], to)) return fail(NotAWholeNumber(ends[1]), Status::NotANumber);
            if (from < 1 || to < 1) return fail(kRangeBelowOne, Status::Invalid);
            if (from >= to) return fail(kRangeOrder, Status::Invalid);
            // Checked before the range is expanded, so a huge range costs no memory. The sum is
            // done in 64 bits because adding the levels already listed could overflow an int.
            // "1-100000" alone just fits; after one other level it is one too many.
            if (std::int64_t(to) - from + 1 + std::int64_t(levels.size()) > kMaxLevels) {
                return fail(
                    "The level list holds more than " + std::to_string(kMaxLevels) + " levels",
                    Status::Invalid);
            }
            // The loop leaves by equality, before the increment: with a range ending at the
            // largest int, a "level <= to" condition would never turn false and ++level would
            // overflow.
            for (int level = from;; ++level) {
                levels.push_back(level);
                if (level == to) break;
            }
        }
        // Single levels do not pass the range check above, so the limit is tested again after each
        // item.
        if (levels.size() > size_t(kMaxLevels)) {
            return fail("The level list holds more than " + std::to_string(kMaxLevels) + " levels",
                        Status::Invalid);
        }
    }
    // Each level gets one file: a level listed twice would be written twice
    // and counted twice.
    std::vector<int> sorted = levels;
    // Only the copy is sorted, which brings duplicates side by side; levels keeps the order the
    // designer typed, and records are made in that order.
    std::sort(sorted.begin(), sorted.end());
    if (const auto twice = std::adjacent_find(sorted.begin(), sorted.end()); twice != sorted.end())
        return fail("Level " + std::to_string(*twice) + " is listed twice", Status::Invalid);

    for (const std::string_view item : Split(numBottleText, ',')) {
        int count = 0;
        if (!ReadWhole(item, count)) return fail(NotAWholeNumber(item), Status::NotANumber);
        if (count < kFewestBranches) return fail(kTooFewBranches, Status::Invalid);
        // The tool's own limit is tested before the board's, so 19 gets the fixed text and 13 gets
        // the message naming the board's size.
        if (count > kMostBranches) return fail(kTooManyBranches, Status::Invalid);
        if (count > LevelData::kBoardBranches)
            return fail(TooManyForTheBoard(count), Status::Invalid);
        numBottles.push_back(count);
    }
    return Status::Done;
}

// The counts must not be empty. For n = 6 the types are 0 to 3, so the pool holds 16 birds for 24
// perches and 8 perches stay free.
LevelData LevelEditor::Deal(const std::vector<int>& branchCounts) {
    const int n = CUtils::GetRandom(branchCounts);
    std::vector<int> pool;
    for (int type = 0; type <= n - 3; ++type) pool.insert(pool.end(), LevelData::kPerches, type);
    LevelData level;
    level.numStack = n;
    level.birdType.reserve(pool.size());
    engine::IRandom& random = GameServices::Random();
    while (!pool.empty()) {
        const int at = random.RangeInt(0, static_cast<int>(pool.size()));
        level.birdType.push_back(pool[size_t(at)]);
        pool.erase(pool.begin() + at);
    }
    return level;
}

LevelEditor::Status LevelEditor::Make() {
    // Asked once, before the first deal, so a refusal leaves nothing made.
    if (output && !output->Prepare(levels, *log)) return Status::Failed;
    for (const int level : levels) {
        GeneratedLevel record{level, Deal(numBottles)};
        if (certify) {
            // Level numbers start at 1 but RulesFor takes an index from 0: level 5 is index 4, a
            // fog level.
            const PlayRules rules = LevelDesigner::RulesFor(level - 1);
            for (;;) {
                const SolveResult solution = LevelSolver::Solve(record.data, rules);
                // A search that gives up counts like an unwinnable deal: without a found solution
                // the level is dealt again.
                if (solution.solved()) {
                    record.solverMoves = solution.MoveCount();
                    break;
                }
                // draws starts at 1 for the deal made above, so exactly kMaxDraws deals are solved
                // before giving up.
                if (record.draws >= kMaxDraws) {
                    log->LogError("Level " + std::to_string(level) + ": no winnable deal in " +
                                  std::to_string(kMaxDraws) + " draws");
                    // Levels finished earlier in the run stay in records and, when there is an
                    // output, have already been written to it.
                    return Status::Failed;
                }
                record.data = Deal(numBottles);
                ++record.draws;
            }
        }
        if (output) {
            if (!output->Write(record, *log)) return Status::Failed;
        } else {
            log->Log(record.data.ToJson());
        }
        // Reached only after the output accepted the record, so a failed write is not listed. The
        // move leaves record empty, so this comes last.
        records.push_back(std::move(record));
    }
    return Status::Done;
}

}  // namespace game
