/*
 * Turns the settings text into a struct of checked strings in two stages. The text as a whole must
 * first be a JSON object within the depth limit, or everything stays empty with a single problem
 * line. Then each setting is looked up and checked by itself, so a bad one does not cost the
 * others. Parsing only collects problems; LoadServiceSettings reads the file and writes them to
 * the log.
 */
#include "game/services/ServiceSettings.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/platform/BoundedJson.h"
#include "game/util/GameServices.h"

namespace game {

namespace {

// The file holds three sections of a few texts each.
constexpr size_t kMaxDepth = 16;

// Empty text passes, so the callers test for length or emptiness themselves. Taking each character
// as unsigned char matters: the cctype functions are undefined for negative values, which a byte
// above 0x7F could give as plain char.
bool All(std::string_view text, bool (*ok)(unsigned char)) {
    for (unsigned char c : text)
        if (!ok(c)) return false;
    return true;
}

// The text under section.name when it is a string of the right form, else empty.
std::string Setting(const nlohmann::json& root, const char* section, const char* name,
                    bool (*valid)(std::string_view), std::vector<std::string>& problems) {
    const std::string where = std::string(section) + "." + name;
    const auto s = root.find(section);
    // Tested for each setting, so a missing "social" section adds the same line three times, once
    // per setting read from it.
    if (s == root.end() || !s->is_object()) {
        problems.push_back("the settings have no \"" + std::string(section) + "\" section");
        return {};
    }
    const auto v = s->find(name);
    if (v == s->end() || !v->is_string()) {
        problems.push_back("the setting " + where + " is missing or not text");
        return {};
    }
    std::string text = v->get<std::string>();
    // An empty string in the file gets this far but fails each of the form checks used here, so it
    // is reported too.
    if (!valid(text)) {
        problems.push_back("the setting " + where + " is not of its form; it is ignored");
        return {};
    }
    return text;
}

// Something must stand before the "://", but nothing need follow it, because an id may be appended
// later. Spaces, control characters and bytes outside ASCII are refused.
bool IsLinkPrefix(std::string_view text) {
    const size_t colon = text.find("://");
    if (text.empty() || colon == std::string_view::npos || colon == 0) return false;
    return All(text, [](unsigned char c) { return c > 0x20 && c < 0x7F; });
}

}  // namespace

bool IsSdkKey(std::string_view text) {
    return text.size() == 86 &&
           All(text, [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; });
}

bool IsAdUnitId(std::string_view text) {
    return text.size() == 16 && All(text, [](unsigned char c) { return std::isxdigit(c) != 0; });
}

bool IsPackageName(std::string_view text) {
    // Dot-separated parts, each a letter followed by letters, digits or '_'; at least two.
    int parts = 0;
    size_t start = 0;
    // The "<=" gives a trailing dot one more round with an empty part, so "a.b." is refused. For
    // "a.b" the last part ends at 3 and start becomes 4, past the size, which ends the loop with
    // two parts.
    while (start <= text.size()) {
        size_t end = text.find('.', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view part = text.substr(start, end - start);
        if (part.empty() || !std::isalpha(static_cast<unsigned char>(part[0])) ||
            !All(part, [](unsigned char c) { return std::isalnum(c) || c == '_'; }))
            return false;
        ++parts;
        start = end + 1;
    }
    return parts >= 2;
}

ServiceSettings ParseServiceSettings(std::string_view text, std::vector<std::string>& problems) {
    ServiceSettings out;
    const engine::BoundedJson read = engine::ReadBoundedJson(text, {.maxDepth = kMaxDepth});
    // Tested before the general check below, which would otherwise report a too deep file as not
    // being a JSON object.
    if (read.refusal == engine::BoundedJson::Refusal::TooDeep) {
        problems.push_back("the settings file nests deeper than " + std::to_string(kMaxDepth) +
                           " levels");
        return out;
    }
    const nlohmann::json& root = read.value;
    if (!read.ok() || !root.is_object()) {
        problems.push_back("the settings file is not a JSON object");
        return out;
    }
    out.ads.sdkKey = Setting(root, "ads", "sdkKey", IsSdkKey, problems);
    out.ads.rewardedAdUnitId = Setting(root, "ads", "rewardedAdUnitId", IsAdUnitId, problems);
    out.store.appPageWeb = Setting(root, "store", "appPageWeb", IsLinkPrefix, problems);
    out.store.appLink = Setting(root, "store", "appLink", IsLinkPrefix, problems);
    out.social.androidPackage = Setting(root, "social", "androidPackage", IsPackageName, problems);
    out.social.pageLink = Setting(root, "social", "pageLink", IsLinkPrefix, problems);
    out.social.pageWeb = Setting(root, "social", "pageWeb", IsLinkPrefix, problems);
    return out;
}

ServiceSettings LoadServiceSettings() {
    engine::ITextResources* text = GameServices::Text();
    std::vector<std::string> problems;
    ServiceSettings out;
    // With no text resources the result is empty, so that case ends in the same warning as an
    // unreadable file and all settings stay empty.
    const engine::TextResult file = text ? text->Load(kServiceSettingsPath) : engine::TextResult{};
    if (!file) {
        problems.push_back("the settings file " + std::string(kServiceSettingsPath) +
                           " cannot be read");
    } else {
        out = ParseServiceSettings(*file.text, problems);
    }
    for (const std::string& p : problems) GameServices::Log().Warning("Settings: " + p);
    return out;
}

}  // namespace game
