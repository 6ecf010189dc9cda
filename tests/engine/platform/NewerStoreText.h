// A store's text as a newer version of the game would write it: the same
// values under a higher format, with its own matching checksum.
#pragma once

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/platform/PreferenceJson.h"

namespace perch_test {

inline std::string AsNewerVersionWrites(const std::string& text) {
    nlohmann::json record = nlohmann::json::parse(text);
    record.erase("checksum");
    record["format"] = engine::kPreferenceFormat + 1;
    char crc[16];
    std::snprintf(crc, sizeof crc, "crc32:%08x", unsigned(engine::Crc32(record.dump())));
    record["checksum"] = crc;
    return record.dump();
}

}  // namespace perch_test
