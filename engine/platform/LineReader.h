// Reads a text file one line at a time. A line ends at "\n", "\r\n" or a
// lone "\r" (old Mac exports), which it comes without; a UTF-8 byte-order
// mark at the start is dropped; a last line without a line break is still a
// line, a final line break adds none.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace engine {

class LineReader {
public:
    explicit LineReader(const std::filesystem::path& file);

    // False when the file could not be opened; error() says why.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // The next line into `line`; false at the end (or when not ok).
    bool Next(std::string& line);

private:
    std::ifstream in_;
    std::string error_;
    bool first_ = true;
};

}  // namespace engine
