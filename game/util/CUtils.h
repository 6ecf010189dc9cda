// Static helpers of the game: typed values on the preference store (bools as
// 1/0 ints, doubles as round-trip text), the local wall clock and the timed
// actions stamped with it, the rated and page-liked marks, a random array
// element, a bent midpoint for flight paths and scrolling a scroll view to a
// child. CUtils holds no state; it reaches the store, the clock and the
// generator through the running engine.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "game/services/StoredKeys.h"
#include "game/util/Debug.h"
#include "game/util/GameServices.h"

namespace engine {
class ScrollRect;
class Transform;
}  // namespace engine

namespace game {

class CUtils {
public:
    CUtils() = delete;

    // --- stored values ---
    static void SetBool(std::string_view key, bool value);
    // True exactly when the stored int is 1.
    static bool GetBool(std::string_view key, bool defaultValue);
    // Stored as the shortest text that reads back as the same double.
    static void SetDouble(std::string_view key, double value);
    // An empty text reads as 0; text that is not a number reads as 0 too,
    // with a warning (it never stops the game).
    static double GetDouble(std::string_view key, double defaultValue);
    static double GetDouble(std::string_view key) { return GetDouble(key, 0); }

    // --- text ---
    // A whole decimal number, spaces around it allowed ("12", " -3 "); anything else is no
    // number (false, `out` unchanged).
    static bool ParseWholeNumber(const std::string& text, int& out);

    // --- local wall clock, from 1970-01-01 00:00:00 local time ---
    static double GetCurrentTime();
    static double GetCurrentTimeInDays() { return GetCurrentTime() / 86400.0; }
    static double GetCurrentTimeInMills() { return GetCurrentTime() * 1000.0; }

    // --- timed actions, stamped under action + "_time" ---
    static void SetActionTime(std::string_view action);
    static void SetActionTime(std::string_view action, double time);
    static double GetActionTime(std::string_view action);
    // Seconds since the stamp; 0 when the action was never stamped.
    static double GetActionDeltaTime(std::string_view action);
    // Whether at least `time` whole seconds passed since the action's stamp.
    // Unstamped: true when availableFirstTime (stamping nothing), else the
    // action is stamped now and the answer is false.
    static bool IsActionAvailable(std::string_view action, int time, bool availableFirstTime);

    // --- marks ---
    static void SetRateGame();
    static bool IsGameRated();
    static void SetLikeFbPage(std::string_view id);
    static bool IsLikedFbPage(std::string_view id);

    // --- store and social links (addresses from the settings file) ---
    // Opens the store's web page of the app with that id.
    static void OpenStore(std::string_view id);
    // Opens the social network's page with that id: in the network's app on an
    // iPhone or where the host has the app installed, else on the web; then
    // marks the page liked, whether or not it could be opened.
    static void LikeFacebookPage(std::string_view faceID);
    // Whether the host has an app of that package name installed; false where
    // the game runs without such a host (the desktop, the web page).
    static bool CheckPackageAppIsPresent(std::string_view package);
    // The id as it may stand in a link: anything but letters, digits and "-._~" percent-encoded.
    static std::string LinkSafe(std::string_view id);

    // --- collections and geometry ---
    // A uniformly drawn element; an empty array gives T{} and an error line.
    template <class T>
    static T GetRandom(const std::vector<T>& arr) {
        if (arr.empty()) {
            Debug::LogError("[CUtils] GetRandom: the array is empty");
            return T{};
        }
        const int index = GameServices::Random().RangeInt(0, static_cast<int>(arr.size()));
        return arr[static_cast<std::size_t>(index)];
    }
    template <class T, std::size_t N>
    static T GetRandom(const T (&arr)[N]) {
        return GetRandom(std::vector<T>(arr, arr + N));
    }

    // The point halfway from begin to end, moved sideways by delta: a
    // positive delta bends to the left of the direction of travel.
    static engine::Vec3 GetMiddlePoint(engine::Vec3 begin, engine::Vec3 end, float delta);

    // Moves the scroll view's content at once so that child `index` (clamped
    // to the children there are) of `content`, or of the view's own content
    // when none is given, comes into view. Direction 1 and any other value
    // keep the content on the two opposite sides of its rest position.
    static void ShowChildInScrollView(engine::ScrollRect* scrollRect, int index,
                                      engine::Transform* content, int direction);

    static constexpr std::string_view kRateGameKey = keys::kRateGame;
    static constexpr std::string_view kLikePagePrefix = keys::kLikePagePrefix;
    static constexpr std::string_view kActionTimeSuffix = keys::kActionTimeSuffix;
};

}  // namespace game
