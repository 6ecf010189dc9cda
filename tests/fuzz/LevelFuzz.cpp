// The level reader: any bytes give a level or a reason, never a crash; a level
// it accepts validates, and writes back to a text that reads as the same level.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/core/LevelData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using game::LevelData;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const game::LevelParseResult parsed =
        LevelData::Parse(text, LevelData::kBoardBranches, LevelData::kBirdSkins);
    if (!parsed.ok()) return 0;
    if (!parsed.level.Validate(LevelData::kBoardBranches, LevelData::kBirdSkins).empty()) {
        std::abort();
    }
    const game::LevelParseResult again =
        LevelData::Parse(parsed.level.ToJson(), LevelData::kBoardBranches, LevelData::kBirdSkins);
    if (!again.ok() || !(again.level == parsed.level)) std::abort();
    return 0;
}
