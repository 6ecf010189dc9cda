/*
 * Writes small files byte for byte, reads them back through LineReader and compares the lines. A
 * line feed, a carriage return or the pair counts as one break, and a leading byte order mark is
 * dropped. A file that cannot be read is reported by ok() and error(), while Next just returns
 * false.
 */
#include "engine/platform/LineReader.h"

#include <fstream>

#include <gtest/gtest.h>

#include "tests/engine/platform/TempFolder.h"

namespace engine {
namespace {

// An unreadable file would give the same empty list as an empty one, so ok() is tested separately
// below.
std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    LineReader reader(file);
    std::vector<std::string> lines;
    std::string line;
    while (reader.Next(line)) lines.push_back(line);
    return lines;
}

TEST(LineReaderTest, SplitsLinesTheWayASheetExportWritesThem) {
    perch_test::TempFolder folder;
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    };
    // A break ends a line and does not open another: "\r" gives one blank line. In "a\r\r\nb" the
    // first \r ends "a", and \r\n together end the blank line.
    const std::vector<Case> cases = {
        {"unix", "1,Easy\n2,Hard\n", {"1,Easy", "2,Hard"}},
        {"windows", "1,Easy\r\n2,Hard\r\n", {"1,Easy", "2,Hard"}},
        {"no final break", "a\nb", {"a", "b"}},
        {"blank lines", "a\n\n\nb\n", {"a", "", "", "b"}},
        {"bom", "\xEF\xBB\xBFLevel,Type\n", {"Level,Type"}},
        {"empty", "", {}},
        // Old Mac exports end lines with a carriage return alone.
        {"classic mac", "1,Easy\r2,Hard\r", {"1,Easy", "2,Hard"}},
        {"classic mac, no final break", "a\rb", {"a", "b"}},
        {"blank classic mac lines", "a\r\r\rb", {"a", "", "", "b"}},
        {"mixed", "a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"a line feed after a blank cr line", "a\r\r\nb", {"a", "", "b"}},
        {"bom, then cr", "\xEF\xBB\xBFLevel\rType", {"Level", "Type"}},
        {"cr only", "\r", {""}},
    };
    for (const Case& c : cases) {
        const auto file = folder / "sheet.csv";
        // Binary mode keeps the break bytes as written. The temporary stream closes at the end of
        // this statement, so the bytes are in the file before ReadLines opens it.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        EXPECT_EQ(ReadLines(file), c.lines) << c.name;
    }
}

TEST(LineReaderTest, AMissingFileSaysSoAndYieldsNoLines) {
    perch_test::TempFolder folder;
    LineReader reader(folder / "nope.csv");
    EXPECT_FALSE(reader.ok());
    EXPECT_NE(reader.error().find("nope.csv"), std::string::npos);
    std::string line;
    EXPECT_FALSE(reader.Next(line));
    EXPECT_FALSE(LineReader(folder.path()).ok());  // a folder is not a file
}

}  // namespace
}  // namespace engine
