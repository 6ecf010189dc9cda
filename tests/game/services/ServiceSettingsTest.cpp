// The services' settings file: the shipped one holds every setting in its
// form; a wrong value is dropped and named, never repeated.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/FileTextResources.h"
#include "game/services/ServiceSettings.h"

namespace {

// A key of the accepted length, 86 characters; the ShortKey case below is one character less.
const std::string kKey(86, 'a');

std::string Settings(const std::string& key, const std::string& unit, const std::string& pkg) {
    // The three arguments are pasted in without escaping, so they must not hold quotes or
    // backslashes. The other values are fixed, so a problem in a case built here comes from its
    // arguments.
    return R"({"ads":{"sdkKey":")" + key + R"(","rewardedAdUnitId":")" + unit +
           R"("},"store":{"appPageWeb":"https://store.example/app?id=","appLink":"store://app?id="},)"
           R"("social":{"androidPackage":")" +
           pkg + R"(","pageLink":"social://page/","pageWeb":"https://social.example/"}})";
}

TEST(ServiceSettingsTest, TheShippedFileHoldsEverySettingInItsForm) {
    engine::FileTextResources files;
    const engine::TextResult text = files.Load(game::kServiceSettingsPath);
    // The text is dereferenced below, so a failed load has to end the test here with its reason.
    ASSERT_TRUE(text) << text.error;
    std::vector<std::string> problems;
    const game::ServiceSettings s = game::ParseServiceSettings(*text.text, problems);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_TRUE(s.ads.valid());
    EXPECT_FALSE(s.store.appPageWeb.empty());
    EXPECT_FALSE(s.store.appLink.empty());
    EXPECT_FALSE(s.social.androidPackage.empty());
    EXPECT_FALSE(s.social.pageLink.empty());
    EXPECT_FALSE(s.social.pageWeb.empty());
}

struct BadCase {
    const char* name;
    std::string text;
    const char* problem;  // the setting named
    // An empty string means the case has no value to look for, and the search is skipped.
    const char* secret;   // a value that must not appear in any problem
};

class BadSettingsTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadSettingsTest, AreDroppedAndNamedWithoutTheirValue) {
    const BadCase& c = GetParam();
    std::vector<std::string> problems;
    const game::ServiceSettings s = game::ParseServiceSettings(c.text, problems);
    ASSERT_FALSE(problems.empty());
    // One problem that names the setting is enough, but the value must be absent from each of
    // them.
    bool named = false;
    for (const std::string& p : problems) {
        named = named || p.find(c.problem) != std::string::npos;
        if (*c.secret) {
            EXPECT_EQ(p.find(c.secret), std::string::npos) << p;
        }
    }
    EXPECT_TRUE(named) << problems.front();
    // Each case spoils or lacks the ads section, so the ads settings must come out invalid
    // whatever else was readable.
    EXPECT_FALSE(s.ads.valid());
}

// Each bad value misses its form by one thing. KeyWithASpace has 85 letters and a space, so its
// length of 86 is right and only the character is wrong; UnitNotHex ends in g, and UnitTooLong has
// 17 hex digits where 16 are accepted. The text searched for in the key cases is a shorter run of
// the key's letter, so a message quoting just part of the key is caught too.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSettingsTest,
    ::testing::Values(
        BadCase{"ShortKey", Settings(std::string(85, 'a'), "0123456789abcdef", "com.x.app"),
                "ads.sdkKey", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},
        BadCase{"KeyWithASpace", Settings(std::string(85, 'b') + " ", "0123456789abcdef", "a.b"),
                "ads.sdkKey", "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"},
        BadCase{"UnitNotHex", Settings(kKey, "0123456789abcdeg", "com.x.app"),
                "ads.rewardedAdUnitId", "0123456789abcdeg"},
        BadCase{"UnitTooLong", Settings(kKey, "0123456789abcdef0", "com.x.app"),
                "ads.rewardedAdUnitId", "0123456789abcdef0"},
        BadCase{"NotJson", "{\"ads\":", "not a JSON object", ""},
        BadCase{"TooDeep", std::string(100, '[') + std::string(100, ']'), "nests deeper", ""},
        BadCase{"NoAdsSection", R"({"store":{}})", "\"ads\"", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ServiceSettingsTest, PackageNamesAreDottedJavaNames) {
    EXPECT_TRUE(game::IsPackageName("com.facebook.katana"));
    EXPECT_TRUE(game::IsPackageName("a.b_2"));
    // At least two parts are needed. The cases after it refuse an empty part, a part that starts
    // with a digit, a character outside letters, digits and underscore, and an empty name.
    EXPECT_FALSE(game::IsPackageName("katana"));
    EXPECT_FALSE(game::IsPackageName("com..katana"));
    EXPECT_FALSE(game::IsPackageName("com.1app"));
    EXPECT_FALSE(game::IsPackageName("com.app;rm"));
    EXPECT_FALSE(game::IsPackageName(""));
}

}  // namespace
