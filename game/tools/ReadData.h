// The design-sheet reader of the tool scene: on its first frame it reads the
// sheet, "<data folder>/Data/Plumavel GDD - Level.csv", and writes every cell
// that is not empty to the log as "Value:<column> <text>", the column counted
// from 0 within its line. A comma always separates cells (quotes mean
// nothing), so a designer sees exactly how the game's tools cut the sheet.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "game/tools/ToolLog.h"

namespace game {

class ReadData final : public engine::ComponentOf<ReadData> {
public:
    static constexpr std::string_view kSheet = "Data/Plumavel GDD - Level.csv";
    // A sheet larger than this is not a design sheet; it is refused unread.
    static constexpr std::uintmax_t kMaxBytes = 16u << 20;

    const char* typeName() const override { return "ReadData"; }

    // The folder the sheet's path starts from (the game's assets folder).
    std::string dataFolder;
    std::shared_ptr<ToolLog> log = std::make_shared<ToolLog>();

    void Start() override { Read(); }
    // False, with an error line, when the sheet cannot be read.
    bool Read();
    // The cells of one line, as Read logs them.
    void ReadLine(std::string_view line);
};

}  // namespace game
