/*
 * Opens a regular file in the constructor and hands out its cleaned lines through Next; a failed
 * open leaves error_ set, which makes every Next return false.
 */
#include "engine/platform/LineReader.h"

#include <system_error>

namespace engine {

LineReader::LineReader(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error_ = file.string() + " is not a readable file";
        return;
    }
    // Binary mode leaves "\r\n" as it is, so Next strips the "\r" alike on every platform.
    in_.open(file, std::ios::binary);
    if (!in_) error_ = "could not open " + file.string();
}

bool LineReader::Next(std::string& line) {
    if (!ok() || !std::getline(in_, line)) return false;
    if (first_) {
        first_ = false;
        if (line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

}  // namespace engine
