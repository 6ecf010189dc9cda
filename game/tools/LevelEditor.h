// The level generator of the tool scene. A designer types a level list
// ("1-20, 25") and the allowed branch counts ("6, 7, 8"), or a preset text of
// many such pairs, and presses a button: every level number gets one random
// record, dealt as the shipped levels are dealt (four birds of every type from
// 0 to n - 3, drawn out one at a time from a random place, so two branches'
// worth of perches stay free).
//
// What becomes of a record is the output's business (LevelOutput): the tool
// scene and the command line write level_N.json files into a folder. Without
// an output each record's JSON text goes to the log. With `certify` on, every
// record is proven winnable by the solver before it leaves, and dealt again
// until it is.
//
// The validation lines are the tool's own texts, kept word for word:
// designers' scripts look for them. Beyond them a run is refused when it
// names a level twice, when a range has more than two ends ("1-2-3"), and
// when a branch count is more than the game's board holds (12).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/LevelData.h"
#include "game/tools/ToolLog.h"

namespace engine {
class InputField;
class Dropdown;
}  // namespace engine

namespace game {

struct GeneratedLevel {
    int level = 0;  // the level number (1 is the first level)
    LevelData data;
    // With certification: the solver's move count for the record and how
    // many deals it took to find it; -1 and 1 without.
    int solverMoves = -1;
    int draws = 1;
};

// Where generated records go. Prepare sees the whole run's level numbers
// before any record is made, so an output can refuse a run as a whole
// (files that must not be overwritten); Write takes one record.
class LevelOutput {
public:
    virtual ~LevelOutput() = default;
    virtual bool Prepare(const std::vector<int>& levels, ToolLog& log) = 0;
    virtual bool Write(const GeneratedLevel& record, ToolLog& log) = 0;
};

class LevelEditor final : public engine::ComponentOf<LevelEditor> {
public:
    enum class Status {
        Done,        // every level got its record
        Invalid,     // a list broke a rule; nothing was made
        NotANumber,  // an item is not a whole number; nothing was made
        Failed,      // the output refused the run or a record, or certification failed
    };

    // The longest level list a run takes: "1-100000000" is a typing slip,
    // not a hundred million files.
    static constexpr int kMaxLevels = 100000;
    // Deals tried per level before certification gives up on it.
    static constexpr int kMaxDraws = 1000;

    const char* typeName() const override { return "LevelEditor"; }

    engine::Ref<engine::InputField> levelField;
    engine::Ref<engine::InputField> numBottleField;
    engine::Ref<engine::InputField> presetField;
    // A game-mode choice shown in the tool; nothing reads it (a level's mode
    // follows from its number).
    engine::Ref<engine::Dropdown> gameModeDropdown;
    std::vector<int> levels;
    std::vector<int> numBottles;

    // Where records go; absent: their JSON text is logged.
    std::shared_ptr<LevelOutput> output;
    // Prove every record winnable (fog rules on fog levels) before it goes out.
    bool certify = false;
    // The lines of every run; shared with the tool's log panel.
    std::shared_ptr<ToolLog> log = std::make_shared<ToolLog>();
    // The records of the latest run, in order.
    std::vector<GeneratedLevel> records;

    // The generate button: the two fields' texts.
    Status Generate();
    Status Generate(std::string_view levelText, std::string_view numBottleText);
    // The preset button: a run for every group of three lines of the preset
    // field (level list, branch counts, a separator line that is not read).
    // A group that breaks a rule logs its error and the next group runs; an
    // item that is not a number ends the remaining groups too. Returns the
    // first status that was not Done.
    Status GeneratePreset();
    Status GeneratePreset(std::string_view presetText);

    // The record for one level: n from `branchCounts`, the deal from the
    // engine's random generator.
    static LevelData Deal(const std::vector<int>& branchCounts);

private:
    Status Validate(std::string_view levelText, std::string_view numBottleText);
    Status Make();
};

}  // namespace game
