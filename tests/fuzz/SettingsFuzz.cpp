// Feeds random texts to the reader of the services' settings file. Nothing
// may crash, and every setting it keeps must be of its form.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "game/services/ServiceSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> problems;
    const game::ServiceSettings s = game::ParseServiceSettings(text, problems);
    if (!s.ads.sdkKey.empty() && !game::IsSdkKey(s.ads.sdkKey)) std::abort();
    if (!s.ads.rewardedAdUnitId.empty() && !game::IsAdUnitId(s.ads.rewardedAdUnitId)) std::abort();
    if (!s.social.androidPackage.empty() && !game::IsPackageName(s.social.androidPackage))
        std::abort();
    return 0;
}
