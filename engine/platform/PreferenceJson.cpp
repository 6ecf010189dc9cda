/*
 * Turns preference entries into JSON text with a checksum and reads such text back. Writing sorts
 * the values into one section per type and computes the checksum last, over everything else.
 * Reading goes from the outside in: nesting and syntax, then version and checksum, then the three
 * sections, then each value. A fault in the text as a whole ends the reading with an error and no
 * entries, while a fault in a single value only drops that value and notes it in the skipped
 * lines.
 */
#include "engine/platform/PreferenceJson.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "engine/platform/BoundedJson.h"

namespace engine {

namespace {

constexpr const char* kInts = "ints";
constexpr const char* kFloats = "floats";
constexpr const char* kStrings = "strings";
constexpr const char* kFormat = "format";
constexpr const char* kChecksum = "checksum";
// A store is three levels deep; deeper nesting is no store.
constexpr std::size_t kMaxStoreDepth = 8;

// The writer and the reader both come through here, so the same record gives the same text: the
// JSON object keeps its keys sorted, whatever order they were added in. "crc32:" and eight hex
// digits take 14 characters, which fits the buffer with its terminator.
std::string ChecksumText(const nlohmann::json& withoutChecksum) {
    char text[16];
    std::snprintf(text, sizeof text, "crc32:%08x",
                  static_cast<unsigned>(Crc32(withoutChecksum.dump())));
    return text;
}

}  // namespace

std::uint32_t Crc32(std::string_view bytes) {
    // Built once, on the first call; initialising a local static is thread-safe. Entry n is what
    // eight single-bit steps make of the byte n, so the loop below handles a whole byte per
    // lookup.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char ch : bytes) {
        crc = table[(crc ^ static_cast<unsigned char>(ch)) & 0xFFu] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

std::string PreferencesToJson(const std::vector<PrefEntry>& entries) {
    // All three sections are created even when they stay empty, because ParsePreferences refuses a
    // text that lacks one.
    nlohmann::json root = {{kFormat, kPreferenceFormat},
                           {kInts, nlohmann::json::object()},
                           {kFloats, nlohmann::json::object()},
                           {kStrings, nlohmann::json::object()}};
    for (const PrefEntry& entry : entries) {
        if (const int* i = std::get_if<int>(&entry.value)) {
            root[kInts][entry.key] = *i;
        } else if (const float* f = std::get_if<float>(&entry.value)) {
            // Every float is exact as a double, so the cast back in ParsePreferences restores the
            // same value.
            root[kFloats][entry.key] = static_cast<double>(*f);
        } else {
            root[kStrings][entry.key] = std::get<std::string>(entry.value);
        }
    }
    // This has to come after the last entry. The right side is evaluated before the left, so the
    // checksum key is not yet in the record when it is summed.
    root[kChecksum] = ChecksumText(root);
    // Replacing bad UTF-8 never happens for values the stores accept; it only
    // keeps a dump from throwing.
    return root.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

PreferenceParse ParsePreferences(std::string_view text) {
    PreferenceParse out;
    BoundedJson read = ReadBoundedJson(text, {.maxDepth = kMaxStoreDepth});
    if (read.refusal == BoundedJson::Refusal::TooDeep) {
        out.error = "the text is nested too deeply";
        return out;
    }
    if (!read.ok()) {
        out.error = text.empty() ? "the file is empty" : "the file is not valid JSON";
        return out;
    }
    nlohmann::json& root = read.value;
    if (!root.is_object()) {
        out.error = "the file does not hold a JSON object";
        return out;
    }
    const bool hasFormat = root.contains(kFormat);
    const bool hasChecksum = root.contains(kChecksum);
    // Either key alone marks a text as checked, so one that lost its version or its checksum is
    // refused instead of passing as an old unchecked text.
    if (hasFormat || hasChecksum) {
        // A version written as -2, 2.0 or "2" is not an unsigned number and is refused. The upper
        // bound keeps the later cast to int in range.
        if (!hasFormat || !root[kFormat].is_number_unsigned() ||
            root[kFormat].get<std::uint64_t>() < 2 ||
            root[kFormat].get<std::uint64_t>() > 1000000) {
            out.error = "the format version is missing or not a version";
            return out;
        }
        if (!hasChecksum || !root[kChecksum].is_string()) {
            out.error = "the checksum is missing";
            return out;
        }
        const std::string stated = root[kChecksum].get<std::string>();
        // The stated checksum was computed without its own key, so the key has to go before the
        // sum is repeated.
        root.erase(kChecksum);
        if (ChecksumText(root) != stated) {
            out.error = "the checksum does not match the contents";
            return out;
        }
        out.format = static_cast<int>(root[kFormat].get<std::uint64_t>());
        // Checked after the checksum, so a damaged version number is not taken for a newer game,
        // and before the sections, which another format may lay out differently. The format is
        // already set, so newer() holds for the caller.
        if (out.newer()) {
            out.error = "the file is of format " + std::to_string(out.format) +
                        ", written by a newer version of the game";
            return out;
        }
    } else {
        out.format = kPreferenceFormatUnchecked;
    }
    for (const char* section : {kInts, kFloats, kStrings}) {
        if (!root.contains(section)) {
            out.error = std::string("the section \"") + section + "\" is missing";
            return out;
        }
        if (!root[section].is_object()) {
            out.error = std::string("the section \"") + section + "\" is not an object";
            return out;
        }
    }
    // Shared by the three passes below, so a key is unique across the whole store: "level" in both
    // ints and floats keeps the int, because ints are taken first.
    std::set<std::string> seen;
    auto take = [&](const char* section, auto&& convert) {
        for (const auto& [key, value] : root[section].items()) {
            if (!seen.insert(key).second) {
                out.skipped.push_back("\"" + key + "\" appears twice; kept the first");
                continue;
            }
            std::string why;
            if (auto converted = convert(value, why)) {
                out.entries.push_back(PrefEntry{key, std::move(*converted)});
            } else {
                // A refused value gives its key back, so a usable value under the same key in a
                // later section is still taken.
                seen.erase(key);
                out.skipped.push_back("\"" + key + "\" in " + section + ": " + why);
            }
        }
    };
    take(kInts, [](const nlohmann::json& v, std::string& why) -> std::optional<PrefValue> {
        if (!v.is_number_integer()) {
            why = "not a whole number";
            return std::nullopt;
        }
        // Unsigned values are compared as unsigned first: 18446744073709551615 read as a signed
        // 64-bit number would become -1 and pass the range check.
        if (v.is_number_unsigned()) {
            const auto u = v.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
                why = "out of the int range";
                return std::nullopt;
            }
            return PrefValue{static_cast<int>(u)};
        }
        const auto n = v.get<std::int64_t>();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
            why = "out of the int range";
            return std::nullopt;
        }
        return PrefValue{static_cast<int>(n)};
    });
    take(kFloats, [](const nlohmann::json& v, std::string& why) -> std::optional<PrefValue> {
        if (!v.is_number()) {
            why = "not a number";
            return std::nullopt;
        }
        const double d = v.get<double>();
        // The range is checked while the value is still a double, since casting one such as 1e39
        // to float is undefined. Whole numbers are accepted here too.
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
            why = "out of the float range";
            return std::nullopt;
        }
        return PrefValue{static_cast<float>(d)};
    });
    take(kStrings, [](const nlohmann::json& v, std::string& why) -> std::optional<PrefValue> {
        if (!v.is_string()) {
            why = "not a text";
            return std::nullopt;
        }
        return PrefValue{v.get<std::string>()};
    });
    // The entries were gathered section by section, so they need one sort by key; no two keys are
    // equal.
    std::sort(out.entries.begin(), out.entries.end(),
              [](const PrefEntry& a, const PrefEntry& b) { return a.key < b.key; });
    return out;
}

}  // namespace engine
