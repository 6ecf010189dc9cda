#include "engine/platform/PreferenceJson.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

namespace engine {

namespace {

constexpr const char* kInts = "ints";
constexpr const char* kFloats = "floats";
constexpr const char* kStrings = "strings";

}  // namespace

std::string PreferencesToJson(const std::vector<PrefEntry>& entries) {
    nlohmann::json root = {{kInts, nlohmann::json::object()},
                           {kFloats, nlohmann::json::object()},
                           {kStrings, nlohmann::json::object()}};
    for (const PrefEntry& entry : entries) {
        if (const int* i = std::get_if<int>(&entry.value)) {
            root[kInts][entry.key] = *i;
        } else if (const float* f = std::get_if<float>(&entry.value)) {
            root[kFloats][entry.key] = static_cast<double>(*f);
        } else {
            root[kStrings][entry.key] = std::get<std::string>(entry.value);
        }
    }
    // Replacing bad UTF-8 never happens for values the stores accept; it only
    // keeps a dump from throwing.
    return root.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

PreferenceParse ParsePreferences(std::string_view text) {
    PreferenceParse out;
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        out.error = text.empty() ? "the file is empty" : "the file is not valid JSON";
        return out;
    }
    if (!root.is_object()) {
        out.error = "the file does not hold a JSON object";
        return out;
    }
    for (const char* section : {kInts, kFloats, kStrings}) {
        if (root.contains(section) && !root[section].is_object()) {
            out.error = std::string("the section \"") + section + "\" is not an object";
            return out;
        }
    }
    std::set<std::string> seen;
    auto take = [&](const char* section, auto&& convert) {
        if (!root.contains(section)) return;
        for (const auto& [key, value] : root[section].items()) {
            if (!seen.insert(key).second) {
                out.skipped.push_back("\"" + key + "\" appears twice; kept the first");
                continue;
            }
            std::string why;
            if (auto converted = convert(value, why)) {
                out.entries.push_back(PrefEntry{key, std::move(*converted)});
            } else {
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
    return out;
}

}  // namespace engine
