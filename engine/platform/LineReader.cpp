/*
 * Takes bytes straight from the file's stream buffer, opened in binary so that every kind of line
 * break arrives unchanged and is handled in Next.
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
    in_.open(file, std::ios::binary);
    if (!in_) error_ = "could not open " + file.string();
}

bool LineReader::Next(std::string& line) {
    if (!ok() || !in_) return false;
    line.clear();
    std::streambuf& in = *in_.rdbuf();
    using Traits = std::char_traits<char>;
    int c = in.sbumpc();
    // Only an end met before any character means no more lines: "a\nb" gives "a", then "b", then
    // false.
    if (Traits::eq_int_type(c, Traits::eof())) {
        in_.setstate(std::ios::eofbit);
        return false;
    }
    for (; !Traits::eq_int_type(c, Traits::eof()); c = in.sbumpc()) {
        if (c == '\n') break;
        if (c == '\r') {
            // Peeks before consuming, so after a lone "\r" the next line keeps its first
            // character.
            if (in.sgetc() == '\n') in.sbumpc();
            break;
        }
        line.push_back(Traits::to_char_type(c));
    }
    if (first_) {
        first_ = false;
        if (line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    }
    return true;
}

}  // namespace engine
