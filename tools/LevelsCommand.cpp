/*
 * Runs the level tool's three commands from an argument list whose first entry is the command
 * word. RunLevelsCommand picks the command. Generate parses its options, sets up a headless engine
 * with a LevelEditor in it and lets the editor write the levels, while Check serves both check and
 * report, reading a folder of levels and ending in a text summary or a picture. Results go to one
 * stream and complaints to the other, both handed in by the caller. The returned number is 0 for
 * success, 1 when the work failed and 2 when the command line was wrong.
 */
#include "tools/LevelsCommand.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/platform/SeededRandom.h"
#include "engine/platform/posix/DataFolder.h"
#include "engine/services/HeadlessServices.h"
#include "game/tools/DifficultyReport.h"
#include "game/tools/LevelCheck.h"
#include "game/tools/LevelEditor.h"
#include "game/tools/LevelFolder.h"

namespace game {

namespace {

constexpr const char* kUsage =
    "usage: perch-levels generate --levels LIST --branches LIST [--preset FILE] [--out DIR]\n"
    "                             [--seed N] [--force] [--certify]\n"
    "       perch-levels check DIR\n"
    "       perch-levels report DIR --out FILE.png\n";
// A preset is a few lines a designer typed; anything this large is not one.
constexpr std::uintmax_t kMaxPresetBytes = 1u << 20;

// Returns the exit code as well as printing, so a parser can leave with a single return statement.
int Usage(std::ostream& err, const std::string& why) {
    err << "perch-levels: " << why << "\n" << kUsage;
    return 2;
}

// Order holds within each stream only: a warning logged between two plain lines goes to err and
// loses its place among them.
void PrintLines(const ToolLog& log, std::ostream& out, std::ostream& err) {
    for (const ToolLog::Line& line : log.lines()) {
        if (line.level == engine::LogLevel::Error) {
            err << "error: " << line.text << "\n";
        } else if (line.level == engine::LogLevel::Warning) {
            err << "warning: " << line.text << "\n";
        } else {
            out << line.text << "\n";
        }
    }
}

bool ReadPreset(const std::string& file, std::string& text, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = file + " is not a readable file";
        return false;
    }
    // ec is read after file_size has run, as || evaluates left to right, so a failed size query is
    // refused too.
    if (std::filesystem::file_size(file, ec) > kMaxPresetBytes || ec) {
        error = file + " is larger than a preset can be (1 MiB)";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    // Tests the input stream, not the string stream: copying an empty file sets the fail bit on
    // all, yet an empty preset still counts as read and yields empty text.
    if (!in && !in.eof()) {
        error = "could not read " + file;
        return false;
    }
    text = all.str();
    return true;
}

int Generate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::optional<std::string> levels, branches, preset, folder;
    std::optional<std::uint64_t> seed;
    bool force = false, certify = false;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves the loop's own i past the value, so the next turn starts at the following option.
        // A repeated option keeps its last value.
        const auto value = [&](std::optional<std::string>& into) {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        if (a == "--levels") {
            if (!value(levels)) return Usage(err, "--levels needs a list");
        } else if (a == "--branches") {
            if (!value(branches)) return Usage(err, "--branches needs a list");
        } else if (a == "--preset") {
            if (!value(preset)) return Usage(err, "--preset needs a file");
        } else if (a == "--out") {
            if (!value(folder)) return Usage(err, "--out needs a folder");
        } else if (a == "--seed") {
            std::optional<std::string> text;
            if (!value(text)) return Usage(err, "--seed needs a number");
            std::uint64_t n = 0;
            const char* end = text->data() + text->size();
            const auto [ptr, bad] = std::from_chars(text->data(), end, n);
            // The whole text must be digits that fit 64 bits: "12x" stops at the x, so ptr is not
            // end, while "-1" and an oversized number set bad.
            if (bad != std::errc{} || ptr != end || text->empty())
                return Usage(err, "--seed needs a whole number, not \"" + *text + "\"");
            seed = n;
        } else if (a == "--force") {
            force = true;
        } else if (a == "--certify") {
            certify = true;
        } else {
            return Usage(err, "unknown option \"" + a + "\"");
        }
    }
    if (preset && (levels || branches))
        return Usage(err, "give either --preset or --levels and --branches");

    // The seed is settled here, even when none was given, so that the closing line can print it
    // and a later run can pass it to --seed.
    const std::uint64_t usedSeed = seed ? *seed : engine::SeededRandom::FreshSeed();
    // Declared before the engine, which uses these services, so that it is destroyed after it.
    engine::HeadlessServices services(usedSeed);
    engine::Engine engine(services.services());
    auto* editor = engine.CreateObject("LevelEditor")->AddComponent<LevelEditor>();
    // The local variable engine does not hide the namespace here: a name before :: is looked up
    // only among namespaces and types.
    const std::filesystem::path outFolder =
        folder ? std::filesystem::path(*folder) : engine::DefaultDataFolder() / "generated";
    editor->output = std::make_shared<LevelFolder>(outFolder, force);
    editor->certify = certify;

    LevelEditor::Status status;
    if (preset) {
        std::string text, error;
        if (!ReadPreset(*preset, text, error)) {
            err << "perch-levels: " << error << "\n";
            return 1;
        }
        status = editor->GeneratePreset(text);
    } else {
        // A missing list is passed on as empty text rather than refused here; the editor's status
        // then decides the exit code.
        status = editor->Generate(levels.value_or(""), branches.value_or(""));
    }
    // Printed whatever the status, so a run that stopped early still shows its messages and how
    // many records it made.
    PrintLines(*editor->log, out, err);
    out << editor->records.size() << " level" << (editor->records.size() == 1 ? "" : "s")
        << " written to " << outFolder.string() << " (seed " << usedSeed << ")\n";
    return status == LevelEditor::Status::Done ? 0 : 1;
}

void PrintSummary(const LevelCheckResult& result, std::ostream& out) {
    int fewest = 0, most = 0, solvable = 0;
    for (const LevelCheckRow& row : result.rows) {
        if (!row.solvable()) continue;
        // The first solvable row sets the minimum, since the starting 0 would otherwise win. Moves
        // of 12, 7 and 20 give fewest 12, 7, 7 and most 12, 12, 20.
        fewest = solvable == 0 ? row.difficulty.moves : std::min(fewest, row.difficulty.moves);
        most = std::max(most, row.difficulty.moves);
        ++solvable;
    }
    out << result.rows.size() << " levels: " << solvable << " solvable, " << result.Unsolvable()
        << " not";
    if (solvable > 0) out << "; fewest moves " << fewest << " to " << most;
    out << "\n";
    // The curve in tens: where the running difficulty stands every tenth of the way.
    const std::vector<double> average = DifficultyReport::RunningDifficulty(result.rows);
    // Twenty rows or more keep step at 2 or above; below ten it would be 0 and the loop would
    // never advance.
    if (result.rows.size() >= 20) {
        out << "difficulty (" << DifficultyReport::kAverageSpan << "-level average):";
        const size_t step = result.rows.size() / 10;
        // Starts at the end of the first stretch: 100 rows show indexes 9, 19 and so on to 99.
        // When the count is no multiple of ten there can be more figures: 25 rows give step 2 and
        // twelve of them, the last at index 23.
        for (size_t i = step - 1; i < result.rows.size(); i += step) {
            char figure[32];
            std::snprintf(figure, sizeof figure, " %d:%.0f", result.rows[i].level, average[i]);
            out << figure;
        }
        out << "\n";
    }
}

int Check(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool report) {
    std::optional<std::string> folder, picture;
    for (size_t i = 1; i < args.size(); ++i) {
        if (report && args[i] == "--out") {
            if (i + 1 >= args.size()) return Usage(err, "--out needs a file");
            // Accepted for report only; under check, "--out" falls through to the
            // unexpected-argument message.
            picture = args[++i];
        } else if (!folder && args[i].rfind("--", 0) != 0) {
            folder = args[i];
        } else {
            return Usage(err, "unexpected \"" + args[i] + "\"");
        }
    }
    if (!folder) return Usage(err, "which folder of level files?");
    if (report && !picture) return Usage(err, "report needs --out FILE.png");

    const LevelCheckResult result = CheckLevelFolder(*folder);
    // An error for the folder as a whole ends the command before any row or summary is printed.
    if (!result.error.empty()) {
        err << "perch-levels: " << result.error << "\n";
        return 1;
    }
    if (!report) {
        for (const LevelCheckRow& row : result.rows) out << row.Describe() << "\n";
    }
    PrintSummary(result, out);
    if (report) {
        std::string error;
        if (!engine::WritePng(DifficultyReport::Draw(result.rows), *picture, error)) {
            err << "perch-levels: " << error << "\n";
            return 1;
        }
        out << "wrote " << *picture << "\n";
        // A report succeeds once its picture is written, even with unsolvable levels; only check
        // turns those into exit code 1.
        return 0;
    }
    return result.Unsolvable() == 0 ? 0 : 1;
}

}  // namespace

int RunLevelsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) return Usage(err, "which command?");
    if (args[0] == "generate") return Generate(args, out, err);
    if (args[0] == "check") return Check(args, out, err, false);
    if (args[0] == "report") return Check(args, out, err, true);
    if (args[0] == "--help" || args[0] == "-h") {
        // Help that was asked for goes to out with code 0, whereas the same text after a mistake
        // goes to err with code 2.
        out << kUsage;
        return 0;
    }
    return Usage(err, "unknown command \"" + args[0] + "\"");
}

}  // namespace game
