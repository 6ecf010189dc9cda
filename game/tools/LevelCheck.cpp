/*
 * Turns level files into rows holding the parsed board, the solver's verdict and the difficulty
 * figures, and a row into a line of text. CheckLevelFolder lists the folder, loads each entry and
 * passes its text to CheckLevel, which parses it before measuring. A file that fails keeps its
 * reason in its own row and the loop goes on. A folder that cannot be listed, or holds no levels,
 * sets the result's error and yields no rows.
 */
#include "game/tools/LevelCheck.h"

#include <cstdio>
#include <set>

#include "engine/platform/FileTextResources.h"
#include "game/core/LevelFile.h"
#include "game/tools/LevelDesigner.h"
#include "game/tools/LevelFolder.h"

namespace game {

std::string LevelCheckRow::Describe() const {
    std::string line = "level " + std::to_string(level) + ": ";
    if (!readable()) return line + "unreadable: " + error;
    line += std::to_string(data.numStack) + " branches, " + std::to_string(types) + " types" +
            (fog ? ", fog" : "") + ": ";
    const LevelDifficulty& d = difficulty;
    switch (d.status) {
        case SolveResult::Status::Solved:
            line += "solvable in " + std::to_string(d.moves) + " moves" +
                    (d.minimal ? " (fewest)" : " (not proven fewest)");
            break;
        case SolveResult::Status::Unsolvable:
            // Only a solved level reaches the figures below; the other outcomes return their line
            // here.
            return line + "NOT solvable";
        case SolveResult::Status::GaveUp:
            return line + "unknown: the solver ran out of states";
        case SolveResult::Status::Unsupported:
            return line + "unknown: " + d.solverError;
    }
    char figures[160];
    std::snprintf(figures, sizeof figures,
                  "; %d of %d first moves keep it winnable; random play wins %d of %d, dead ends "
                  "%d; difficulty %.0f",
                  d.winningFirstMoves, d.firstMoves, d.randomWins, d.randomGames, d.randomDeadEnds,
                  d.difficulty);
    return line + figures;
}

int LevelCheckResult::Unsolvable() const {
    int count = 0;
    // A row counts unless it is shown to be solvable, so unreadable files are included.
    for (const LevelCheckRow& row : rows) count += row.solvable() ? 0 : 1;
    return count;
}

LevelCheckRow CheckLevel(int level, const std::string& text, const DifficultyOptions& options) {
    LevelCheckRow row;
    row.level = level;
    // Levels count from 1 but the designer's indexes from 0, so level 5 is asked about as index 4.
    row.fog = LevelDesigner::IsFogLevel(level - 1);
    LevelParseResult parsed =
        LevelData::Parse(text, LevelData::kBoardBranches, LevelData::kBirdSkins);
    // The early return leaves types at 0 and the difficulty unmeasured, so readers must test
    // readable() first.
    if (!parsed.ok()) {
        row.error = parsed.error;
        return row;
    }
    row.data = std::move(parsed.level);
    row.types =
        static_cast<int>(std::set<int>(row.data.birdType.begin(), row.data.birdType.end()).size());
    row.difficulty = LevelDifficulty::Measure(row.data, LevelDesigner::RulesFor(level - 1),
                                              static_cast<std::uint64_t>(level), options);
    return row;
}

LevelCheckResult CheckLevelFolder(const std::filesystem::path& folder,
                                  const DifficultyOptions& options, engine::IFileLayer& files) {
    LevelCheckResult result;
    std::vector<LevelFolder::Entry> entries;
    if (!LevelFolder::List(folder, entries, result.error, files)) return result;
    // An empty folder is an error; otherwise its result would show zero unsolvable levels and pass
    // for a good one.
    if (entries.empty()) {
        result.error = "no level files (level_N.json) in " + folder.string();
        return result;
    }
    // Read as the game reads its level files: the same size cap and checks.
    const engine::FileTextResources levels(folder, {std::string(kLevelResourceFolder), folder},
                                           &files);
    for (const LevelFolder::Entry& entry : entries) {
        // The path to load is built from the level number; entry.file only labels the row.
        const std::string path = LevelResourcePath(entry.level);
        const engine::TextResult text = levels.Load(path);
        if (!text.text) {
            LevelCheckRow row;
            row.level = entry.level;
            row.file = entry.file;
            row.error = text.error;
            result.rows.push_back(std::move(row));
            continue;
        }
        LevelCheckRow row = CheckLevel(entry.level, *text.text, options);
        // CheckLevel sees just the text, so the file name is filled in afterwards.
        row.file = entry.file;
        result.rows.push_back(std::move(row));
    }
    return result;
}

}  // namespace game
