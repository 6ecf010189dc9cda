/*
 * Reads and writes typed preferences, and builds the timed actions and the rated and liked marks
 * on top of them. The store, clock, link opener and package host are fetched on each call and may
 * be null: writes then do nothing, reads fall back to a default or false, and the time is 0.
 * Action stamps pass through SetDouble and GetDouble, so they are kept as text. Links join an
 * address from the settings with an id encoded by LinkSafe.
 */
#include "game/util/CUtils.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/NumberText.h"
#include "engine/core/Transform.h"
#include "engine/ui/ScrollRect.h"
#include "game/services/ServiceSettings.h"

namespace game {

namespace {

std::string RoundTripText(double value) {
    return engine::ShortestNumberText(value);
}

std::string ActionKey(std::string_view action) {
    return std::string(action) + std::string(CUtils::kActionTimeSuffix);
}

// Reads a double the way the stored text was written, whatever the locale.
bool ParseDouble(std::string_view text, double& value) {
    // The cast is needed because std::isspace is undefined for negative char values, which bytes
    // above 127 can be.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    // "+2.5" is passed on as "2.5", while a lone "+" is left as it is.
    if (text.size() > 1 && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    return engine::ParseNumberText(text, value);
}

}  // namespace

void CUtils::SetBool(std::string_view key, bool value) {
    if (auto* prefs = GameServices::Prefs()) prefs->SetInt(key, value ? 1 : 0);
}

bool CUtils::GetBool(std::string_view key, bool defaultValue) {
    auto* prefs = GameServices::Prefs();
    if (!prefs) return defaultValue;
    return prefs->GetInt(key, defaultValue ? 1 : 0) == 1;
}

void CUtils::SetDouble(std::string_view key, double value) {
    if (auto* prefs = GameServices::Prefs()) prefs->SetString(key, RoundTripText(value));
}

bool CUtils::ParseWholeNumber(const std::string& text, int& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    while (first < last && (*first == ' ' || *first == '\t')) ++first;
    while (last > first && (last[-1] == ' ' || last[-1] == '\t')) --last;
    // from_chars accepts a minus but no plus, so "-3" reads and "+3" fails. The end test turns
    // down "12a", and a number too large for an int fails through the error code.
    auto [end, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && end == last && first != last;
}

double CUtils::GetDouble(std::string_view key, double defaultValue) {
    auto* prefs = GameServices::Prefs();
    if (!prefs) return defaultValue;
    // The default is passed as text too, so a missing key goes through the same parsing as a
    // stored value. A key that holds an empty text gives 0, not the default.
    const std::string text = prefs->GetString(key, RoundTripText(defaultValue));
    if (text.empty()) return 0;
    double value = 0;
    if (!ParseDouble(text, value)) {
        Debug::LogWarning("[CUtils] \"" + std::string(key) + "\" holds \"" + text +
                          "\", which is not a number; reading 0");
        return 0;
    }
    return value;
}

double CUtils::GetCurrentTime() {
    const engine::IClock* clock = GameServices::Clock();
    return clock ? clock->LocalNowSeconds() : 0.0;
}

void CUtils::SetActionTime(std::string_view action) {
    SetActionTime(action, GetCurrentTime());
}

void CUtils::SetActionTime(std::string_view action, double time) {
    SetDouble(ActionKey(action), time);
}

double CUtils::GetActionTime(std::string_view action) {
    return GetDouble(ActionKey(action), 0);
}

double CUtils::GetActionDeltaTime(std::string_view action) {
    const double stamp = GetActionTime(action);
    // GetActionTime gives 0 for a missing key, so 0 stands for "never stamped" here.
    // IsActionAvailable asks for the key itself instead.
    if (stamp == 0) return 0;
    return GetCurrentTime() - stamp;
}

// Part seconds are dropped: with time 60, a stamp 59.9 seconds old counts as 59 and is refused,
// and one 60 seconds old passes. If the clock was set back, the span is negative and a positive
// wait is refused. When availableFirstTime lets an unstamped action through, the caller has to
// stamp it, or each later call is let through as well.
bool CUtils::IsActionAvailable(std::string_view action, int time, bool availableFirstTime) {
    auto* prefs = GameServices::Prefs();
    if (prefs && prefs->HasKey(ActionKey(action))) {
        const double span = std::trunc(GetCurrentTime() - GetActionTime(action));
        // A nonsense stamp must not overflow the whole-second count.
        constexpr double kLowest = std::numeric_limits<int>::min();
        constexpr double kHighest = std::numeric_limits<int>::max();
        // NaN is caught first because clamp would let it through, and converting it to int is
        // undefined.
        const int seconds =
            std::isnan(span) ? 0 : static_cast<int>(std::clamp(span, kLowest, kHighest));
        return seconds >= time;
    }
    if (availableFirstTime) return true;
    SetActionTime(action);
    return false;
}

void CUtils::SetRateGame() {
    if (auto* prefs = GameServices::Prefs()) prefs->SetInt(kRateGameKey, 1);
}

bool CUtils::IsGameRated() {
    auto* prefs = GameServices::Prefs();
    return prefs && prefs->GetInt(kRateGameKey, 0) == 1;
}

void CUtils::SetLikeFbPage(std::string_view id) {
    if (auto* prefs = GameServices::Prefs()) {
        prefs->SetInt(std::string(kLikePagePrefix) + std::string(id), 1);
    }
}

bool CUtils::IsLikedFbPage(std::string_view id) {
    auto* prefs = GameServices::Prefs();
    return prefs && prefs->GetInt(std::string(kLikePagePrefix) + std::string(id), 0) == 1;
}

std::string CUtils::LinkSafe(std::string_view id) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Encodes byte by byte, so a space (hex 20) becomes "%20" and a UTF-8 letter of several bytes
    // becomes several escapes. The unsigned type keeps c >> 4 between 0 and 15, inside kHex.
    for (unsigned char c : id) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

namespace {

void OpenLink(const std::string& prefix, std::string_view id, const char* what) {
    engine::ILinkOpener* links = GameServices::Links();
    if (prefix.empty() || !links) {
        Debug::LogWarning(std::string("[CUtils] no address for ") + what + "; nothing opened");
        return;
    }
    links->OpenUrl(prefix + CUtils::LinkSafe(id));
}

// Decided when the game is built, not while it runs; TARGET_OS_IPHONE is also set for iPad builds.
bool OnIPhone() {
#if defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE
    return true;
#else
    return false;
#endif
}

}  // namespace

void CUtils::OpenStore(std::string_view id) {
    OpenLink(LoadServiceSettings().store.appPageWeb, id, "the store's app page");
}

void CUtils::LikeFacebookPage(std::string_view faceID) {
    const SocialSettings social = LoadServiceSettings().social;
    // An empty package name is not looked up, so settings without one lead to the web page on
    // anything but an iPhone.
    const bool inApp = OnIPhone() || (!social.androidPackage.empty() &&
                                      CheckPackageAppIsPresent(social.androidPackage));
    if (inApp)
        OpenLink(social.pageLink, faceID, "the social network app's page");
    else
        OpenLink(social.pageWeb, faceID, "the social network's web page");
    SetLikeFbPage(faceID);
}

bool CUtils::CheckPackageAppIsPresent(std::string_view package) {
    const engine::IPackageHost* host = GameServices::Packages();
    if (!host) return false;
    const int size = host->InstalledPackageCount();
    for (int i = 0; i < size; ++i)
        if (host->PackageName(i) == package) return true;
    return false;
}

engine::Vec3 CUtils::GetMiddlePoint(engine::Vec3 begin, engine::Vec3 end, float delta) {
    const engine::Vec3 middle = begin + (end - begin) * 0.5f;
    // The direction turned a quarter to the left in the xy plane. From (0,0) to (10,0) with delta
    // 2, the side becomes (0,1) and the result is (5,2). Points that share x and y have no
    // direction, so the side is zero and delta has no effect, which avoids dividing by zero.
    engine::Vec3 side(-(end.y - begin.y), end.x - begin.x, 0);
    const float length = side.Length();
    side = length > 0.00001f ? side / length : engine::Vec3();
    return middle + side * delta;
}

void CUtils::ShowChildInScrollView(engine::ScrollRect* scrollRect, int index,
                                   engine::Transform* content, int direction) {
    if (!scrollRect) return;
    engine::Transform* viewContent = scrollRect->content.get();
    // A given content only supplies the child to look for; what moves is the view's own content.
    if (!content) content = viewContent;
    if (!content || !viewContent || content->childCount() == 0) return;
    index = std::clamp(index, 0, content->childCount() - 1);
    const engine::Vec2 child = content->GetChild(index)->anchoredPosition();
    const engine::Rect view = scrollRect->transform()->rect();
    const engine::Rect full = viewContent->rect();
    engine::Vec2 position = viewContent->anchoredPosition();
    if (scrollRect->vertical) {
        const float h = view.height, H = full.height;
        // Aims to center the child, then keeps the content from scrolling past its ends. With h
        // 400 and H 1000, direction 1 stays within -600 to 0, so a child at y 500 gives -300;
        // other directions stay within 0 to 600, so a child at -500 gives 300. Content shorter
        // than the view stays at 0.
        position.y = direction == 1 ? std::min(std::max(h - H, h / 2 - child.y), 0.0f)
                                    : std::max(std::min(-h / 2 - child.y, H - h), 0.0f);
    } else {
        const float w = view.width, W = full.width;
        position.x = direction == 1 ? std::min(std::max(w - W, w / 2 - child.x), 0.0f)
                                    : std::max(std::min(-w / 2 - child.x, W - w), 0.0f);
    }
    viewContent->anchoredPosition(position);
}

}  // namespace game
