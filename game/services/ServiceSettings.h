// The outside services' settings, read from the game's settings file
// (assets/Settings/services.json): the ad SDK's key and the rewarded ad unit,
// the store's addresses for an app's page, and the social network's app
// package with its addresses for a page. A value of the wrong form is
// dropped with a line that names the setting, never its value (the key and
// the unit id are secrets of the app and appear in no log).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace game {

struct AdSettings {
    std::string sdkKey;            // 86 letters, digits, '-' or '_'
    std::string rewardedAdUnitId;  // 16 hexadecimal digits
    bool valid() const { return !sdkKey.empty() && !rewardedAdUnitId.empty(); }
};

struct StoreSettings {
    std::string appPageWeb;  // the web page of an app: this followed by its id
    std::string appLink;     // the store app's own link to an app's page
};

struct SocialSettings {
    std::string androidPackage;  // the social network's app on Android
    std::string pageLink;        // the app's own link to a page: this followed by its id
    std::string pageWeb;         // the web page of a page: this followed by its id
};

struct ServiceSettings {
    AdSettings ads;
    StoreSettings store;
    SocialSettings social;
};

inline constexpr const char* kServiceSettingsPath = "Settings/services";

bool IsSdkKey(std::string_view text);
bool IsAdUnitId(std::string_view text);
bool IsPackageName(std::string_view text);

// What the text holds; a setting that is missing or of the wrong form stays
// empty and adds a line to `problems`.
ServiceSettings ParseServiceSettings(std::string_view text, std::vector<std::string>& problems);
// The running game's settings file, read now; problems go to the log as warnings.
ServiceSettings LoadServiceSettings();

}  // namespace game
