// A singleton's class name, read from the compiler's name for its type: the
// same as the runtime's demangler gives, without the namespaces.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include <gtest/gtest.h>

#include "game/core/AnimBGController.h"
#include "game/core/ClassName.h"
#include "game/core/GameManager.h"
#include "game/modes/FogMode.h"
#include "game/modes/Tutorial.h"
#include "game/services/AnalyticsController.h"
#include "game/services/ReviewController.h"
#include "game/services/SoundController.h"
#include "game/ui/CoinsFly.h"
#include "game/ui/RandomReward.h"
#include "game/ui/ShopController.h"
#include "game/ui/UIController.h"

namespace game {
namespace {

// Sits in one unnamed namespace inside game, while Unnamed sits in two, so the raw names carry
// extra namespace parts to be dropped.
struct AtTop {};
namespace {
struct Unnamed {};
}  // namespace

// What the demangler gives, cut to the last name.
std::string Demangled(const char* raw) {
    int status = 0;
    // With a null buffer the demangler allocates its result with malloc, hence free as the
    // deleter; on failure the raw name is used instead.
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(raw, nullptr, nullptr, &status),
                                             std::free);
    const std::string full = status == 0 && d ? d.get() : raw;
    // The last "::" ends the namespaces: in "game::GameManager" it is at 4, so the text from 6 on,
    // "GameManager", is kept.
    const std::size_t colons = full.rfind("::");
    return colons == std::string::npos ? full : full.substr(colons + 2);
}

TEST(ClassNameTest, TheGamesSingletonsAreNamedAsTheDemanglerNamesThem) {
    for (const char* raw :
         {typeid(GameManager).name(), typeid(UIController).name(), typeid(CoinsFly).name(),
          typeid(RandomReward).name(), typeid(SoundController).name(),
          typeid(AnalyticsController).name(), typeid(ShopController).name(),
          typeid(ReviewController).name(), typeid(FogMode).name(), typeid(Tutorial).name(),
          typeid(AnimBGController).name(), typeid(AtTop).name(), typeid(Unnamed).name()}) {
        EXPECT_EQ(UnqualifiedClassName(raw), Demangled(raw)) << raw;
    }
    // Fixed answers as well, because the comparison above would also hold if both sides merely
    // handed the raw name back.
    EXPECT_EQ(UnqualifiedClassName(typeid(GameManager).name()), "GameManager");
    EXPECT_EQ(UnqualifiedClassName(typeid(Unnamed).name()), "Unnamed");
}

TEST(ClassNameTest, OtherFormsComeBackAsGiven) {
    // Among these are an empty string, template arguments (IiE), a type local to a function (Z), a
    // length of 99 that runs past the end, text left over after the first name, and a nested name
    // without its closing E.
    for (const char* raw : {"", "N4gameE", "N4game3FooIiEE", "Z4testvE5Local", "N4game99FooE",
                            "3Foo3Bar", "0", "N4game3Foo"})
        EXPECT_EQ(UnqualifiedClassName(raw), raw) << raw;
    EXPECT_EQ(UnqualifiedClassName("3Foo"), "Foo");
    // St is the ABI's short form of std and has no length before it, unlike foo and Bar.
    EXPECT_EQ(UnqualifiedClassName("NSt3foo3BarE"), "Bar");
}

}  // namespace
}  // namespace game
