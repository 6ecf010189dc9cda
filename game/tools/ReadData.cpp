/*
 * Copies a comma-separated sheet into the tool log one line at a time, once its size and its
 * opening have been checked.
 */
#include "game/tools/ReadData.h"

#include <filesystem>
#include <system_error>

#include "engine/platform/LineReader.h"

namespace game {

bool ReadData::Read() {
    const std::filesystem::path sheet = std::filesystem::path(dataFolder) / kSheet;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(sheet, error);
    // A failed size query passes this test, so a missing sheet is reported by the reader's check
    // below.
    if (!error && size > kMaxBytes) {
        log->LogError("The design sheet " + sheet.string() + " is larger than " +
                      std::to_string(kMaxBytes >> 20) + " MiB; it was not read");
        return false;
    }
    engine::LineReader reader(sheet);
    if (!reader.ok()) {
        log->LogError("The design sheet cannot be opened: " + reader.error());
        return false;
    }
    std::string line;
    while (reader.Next(line)) ReadLine(line);
    return true;
}

void ReadData::ReadLine(std::string_view line) {
    int column = 0;
    for (;;) {
        const size_t cut = line.find(',');
        const std::string_view cell = line.substr(0, cut);
        if (!cell.empty()) log->Log("Value:" + std::to_string(column) + " " + std::string(cell));
        // The last cell has no comma after it. For "a,,b" columns 0 and 2 are logged, as the empty
        // cell still advances the count.
        if (cut == std::string_view::npos) return;
        line.remove_prefix(cut + 1);
        ++column;
    }
}

}  // namespace game
