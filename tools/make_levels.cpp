// Writes the shipped levels: assets/Data/Levels/level_1.json … level_300.json
// from the level curve (fixed seed, so the same files every run), and
// solutions.json beside them, the fewest moves the solver found for each level
// (under fog rules on fog levels). The game reads only the level files.
//
//   make_levels [--check] [folder]
//
// folder defaults to the source tree's assets/Data/Levels. With --check
// nothing is written: it exits with 1 when any file differs from what it
// would write.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "game/core/LevelFile.h"

#include "game/tools/LevelDesigner.h"
#include "game/tools/LevelFolder.h"

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    // Through the stream, which turns a read error into its state; the
    // buffer's own iterator would throw it.
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Drops the reason for a failure; the callers name only the path.
bool WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::string error;
    return game::LevelFolder::WriteFileAtomically(path, text, error);
}

}  // namespace

int main(int argc, char** argv) {
    bool check = false;
    std::filesystem::path folder =
        std::filesystem::path(PERCH_ASSETS_DIR) / game::kLevelResourceFolder;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--check") {
            check = true;
        } else if (arg.rfind("--", 0) == 0) {
            std::fprintf(stderr, "usage: make_levels [--check] [folder]\n");
            return 2;
        } else {
            folder = arg;
        }
    }
    if (!check) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) {
            std::fprintf(stderr, "make_levels: cannot create %s: %s\n", folder.c_str(),
                         error.message().c_str());
            return 1;
        }
    }

    const auto started = std::chrono::steady_clock::now();
    std::ostringstream record;
    record << "{\"levels\":[\n";
    int differing = 0;
    int fewest = 1 << 30;
    int most = 0;
    for (int index = 0; index < game::LevelDesigner::kShippedLevels; ++index) {
        const game::DesignedLevel designed = game::LevelDesigner::Design(index);
        const game::LevelData& level = designed.level;
        const game::SolveResult& solution = designed.solution;
        const std::string error =
            level.Validate(game::LevelData::kBoardBranches, game::LevelData::kBirdSkins);
        if (!error.empty() || !solution.solved()) {
            std::fprintf(stderr, "make_levels: level %d is not fit to ship: %s\n", index + 1,
                         error.empty() ? "not solved" : error.c_str());
            return 1;
        }
        fewest = std::min(fewest, solution.MoveCount());
        most = std::max(most, solution.MoveCount());

        const std::filesystem::path path = folder / game::LevelFileName(index + 1);
        const std::string text = level.ToJson() + "\n";
        if (check) {
            if (ReadFile(path) != text) {
                std::fprintf(stderr, "make_levels: %s differs\n", path.c_str());
                ++differing;
            }
        } else if (!WriteFile(path, text)) {
            std::fprintf(stderr, "make_levels: cannot write %s\n", path.c_str());
            return 1;
        }
        record << "{\"level\":" << index + 1 << ",\"numStack\":" << level.numStack
               << ",\"fog\":" << (game::LevelDesigner::IsFogLevel(index) ? "true" : "false")
               << ",\"moves\":" << solution.MoveCount()
               << ",\"minimal\":" << (solution.minimal ? "true" : "false") << "}"
               << (index + 1 < game::LevelDesigner::kShippedLevels ? ",\n" : "\n");
        std::printf("level %3d: %2d branches%s, %2d moves%s\n", index + 1, level.numStack,
                    game::LevelDesigner::IsFogLevel(index) ? " (fog)" : "", solution.MoveCount(),
                    solution.minimal ? "" : " (not proven fewest)");
    }
    record << "]}\n";

    const std::filesystem::path recordPath = folder / "solutions.json";
    if (check) {
        if (ReadFile(recordPath) != record.str()) {
            std::fprintf(stderr, "make_levels: %s differs\n", recordPath.c_str());
            ++differing;
        }
    } else if (!WriteFile(recordPath, record.str())) {
        std::fprintf(stderr, "make_levels: cannot write %s\n", recordPath.c_str());
        return 1;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("%d levels, %d to %d moves, %.1f s%s\n", game::LevelDesigner::kShippedLevels,
                fewest, most, seconds,
                check ? (differing ? ", files differ" : ", files up to date") : "");
    return differing ? 1 : 0;
}
