// The protocol's table of commands and its page in the docs name the same
// commands in the same order, and every command a request can name is one
// the table carries out.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "app/harness/control/ControlSession.h"

namespace {

// The commands the page documents: the bullets of its "Commands" section
// that begin with a command's name in backticks.
std::vector<std::string> DocumentedCommands() {
    std::ifstream in(PERCH_DOCS_DIR "/control-protocol.md");
    EXPECT_TRUE(in) << "cannot read docs/control-protocol.md";
    const std::regex bullet(R"(^- `([a-z_]+)`)");
    std::vector<std::string> names;
    bool inCommands = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("## ", 0) == 0) inCommands = line == "## Commands";
        std::smatch m;
        if (inCommands && std::regex_search(line, m, bullet)) names.push_back(m[1]);
    }
    return names;
}

TEST(ControlCommands, TheTableAndTheDocsListTheSameCommandsInOneOrder) {
    std::vector<std::string> table;
    for (const ControlCommand& c : ControlCommands()) {
        table.emplace_back(c.name);
        EXPECT_NE(c.handler, nullptr) << c.name;
        EXPECT_FALSE(c.help.empty()) << c.name << " has no help";
    }
    const std::vector<std::string> docs = DocumentedCommands();
    ASSERT_FALSE(docs.empty());
    EXPECT_EQ(table, docs);
}

TEST(ControlCommands, EachNameIsInTheTableOnce) {
    std::vector<std::string> seen;
    for (const ControlCommand& c : ControlCommands()) {
        EXPECT_EQ(std::count(seen.begin(), seen.end(), std::string(c.name)), 0)
            << c.name << " twice";
        seen.emplace_back(c.name);
    }
}

}  // namespace
