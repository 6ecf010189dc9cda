// Every sprite name the game scene puts on an image, in one place: the
// renderer's procedural art draws each of these names, and nothing else asks
// for a sprite. Sizes are the rectangles the scene gives them, in UI units.
#pragma once

#include <array>
#include <string_view>

namespace game::sprites {

// Board backgrounds (full screen, 1080 x 1920), in the shop's order; 006 is in use on a fresh
// start.
inline constexpr std::array<std::string_view, 6> kBackgrounds = {
    "bg/BackGround_001", "bg/BackGround_002", "bg/BackGround_003",
    "bg/BackGround_004", "bg/BackGround_005", "bg/BackGround_006"};
inline constexpr std::string_view kBackgroundDefault = "bg/BackGround_006";

// Branch styles, in the shop's order; 001 is in use on a fresh start. Drawn in
// the branch's 430 x 160 rectangle: the twig runs along the bottom 40 units and
// grows from the left edge (the right column mirrors the whole branch); the
// rest of the rectangle stays clear for the birds standing on it.
inline constexpr std::array<std::string_view, 6> kBranches = {
    "branch/Stack_001", "branch/Stack_002", "branch/Stack_003",
    "branch/Stack_004", "branch/Stack_005", "branch/Stack_006"};
inline constexpr std::string_view kBranchDefault = "branch/Stack_001";
// The same styles as the board wears them in front of the night sky: rimmed with a pale
// moonlit edge where the day look has a deep one (each look must stand out from its sky).
inline constexpr std::array<std::string_view, 6> kBranchesMoonlit = {
    "branch/Stack_001_moonlit", "branch/Stack_002_moonlit", "branch/Stack_003_moonlit",
    "branch/Stack_004_moonlit", "branch/Stack_005_moonlit", "branch/Stack_006_moonlit"};
// The background the branches wear their moonlit look on: BackGround_004, the night.
inline constexpr int kNightBackground = 3;

// A whole bird per type (skin "bird" + type + 1), 150 x 150, standing on its
// feet at the bottom centre and facing right; the plain bird skeleton wears
// one of these on its body slot.
inline constexpr std::array<std::string_view, 10> kBirdBodies = {
    "bird/bird1", "bird/bird2", "bird/bird3", "bird/bird4", "bird/bird5",
    "bird/bird6", "bird/bird7", "bird/bird8", "bird/bird9", "bird/bird10"};

// Icons on the round buttons (about 100 x 100 inside a 170 x 170 button).
inline constexpr std::string_view kIconUndo = "icon/undo";
inline constexpr std::string_view kIconAddBranch = "icon/add_branch";
inline constexpr std::string_view kIconRestart = "icon/restart";
inline constexpr std::string_view kIconSkip = "icon/skip";
inline constexpr std::string_view kIconRemoveFog = "icon/remove_fog";
inline constexpr std::string_view kIconSettings = "icon/settings";
inline constexpr std::string_view kIconShop = "icon/shop";
inline constexpr std::string_view kIconDeveloper = "icon/developer";
// The settings' switches (on and off looks), the store-page button and the shop's lock mark.
inline constexpr std::string_view kIconMusic = "icon/music";
inline constexpr std::string_view kIconMusicOff = "icon/music_off";
inline constexpr std::string_view kIconSound = "icon/sound";
inline constexpr std::string_view kIconSoundOff = "icon/sound_off";
inline constexpr std::string_view kIconVibrate = "icon/vibrate";
inline constexpr std::string_view kIconVibrateOff = "icon/vibrate_off";
inline constexpr std::string_view kIconInfo = "icon/info";
inline constexpr std::string_view kIconLock = "icon/lock";

// Widgets.
inline constexpr std::string_view kButtonRound = "ui/button_round";  // 170 x 170
// A switch that is off: the round button greyed, so it reads as off at a glance.
inline constexpr std::string_view kButtonRoundOff = "ui/button_round_off";  // 170 x 170
inline constexpr std::string_view kButtonWide = "ui/button_wide";           // primary, 420 x 140
inline constexpr std::string_view kBadge = "ui/badge";                      // stock count, 64 x 64
inline constexpr std::string_view kAds = "ui/ads";                   // play triangle, 64 x 64
inline constexpr std::string_view kPanel = "ui/panel";               // rounded card
inline constexpr std::string_view kDim = "ui/dim";                   // full-screen dimmer
inline constexpr std::string_view kTopBar = "ui/top_bar";            // 1080 x 140
inline constexpr std::string_view kInputField = "ui/input_field";    // 300 x 90
inline constexpr std::string_view kLight = "ui/light";               // glow behind the x2 button
inline constexpr std::string_view kLoadingBar = "ui/loading_bar";    // 700 x 40 frame
inline constexpr std::string_view kLoadingFill = "ui/loading_fill";  // its filled part
inline constexpr std::string_view kLogo = "ui/logo";                 // 700 x 300
inline constexpr std::string_view kNoInternet = "ui/no_internet";    // 600 x 160 notice
inline constexpr std::string_view kStar = "ui/star";                 // a lit rating star, 120 x 120
inline constexpr std::string_view kStarSlot = "ui/star_slot";        // where a star lights up
inline constexpr std::string_view kButtonUse = "ui/button_use";      // shop: owned, "Use"
inline constexpr std::string_view kButtonPrice = "ui/button_price";  // shop: locked, the price
inline constexpr std::string_view kButtonAds = "ui/button_ads";      // the advert offer's confirm
inline constexpr std::string_view kTab = "ui/tab";                   // a shop tab
inline constexpr std::string_view kTabOn = "ui/tab_on";              // the tab shown
inline constexpr std::string_view kCell = "ui/cell";                 // a shop cell's card
inline constexpr std::string_view kCoinBox = "ui/coin_box";          // behind a balance

// Game pieces.
inline constexpr std::string_view kCoin = "coin";        // 80 x 80
inline constexpr std::string_view kHand = "hand";        // 160 x 160, pointing up-left
inline constexpr std::string_view kFog = "fog";          // 170 x 170 cloud over a bird
inline constexpr std::string_view kSparkle = "sparkle";  // 220 x 220 ring around a leaving bird
// A streak of the wind that blows the fog away, 256 x 48, blowing to the right.
inline constexpr std::string_view kWind = "fx/wind";

// The moving layers of the backgrounds (BackgroundMotion moves them).
inline constexpr std::string_view kLayerCloud = "bg/layer_cloud";       // 256 x 128
inline constexpr std::string_view kLayerLeaf = "bg/layer_leaf";         // 48 x 48
inline constexpr std::string_view kLayerStar = "bg/layer_star";         // 48 x 48
inline constexpr std::string_view kLayerFarBird = "bg/layer_far_bird";  // 64 x 32
inline constexpr std::string_view kLayerGull = "bg/layer_gull";         // 80 x 40
inline constexpr std::string_view kLayerWave = "bg/layer_wave";         // 256 x 48
inline constexpr std::string_view kLayerPetal = "bg/layer_petal";       // 40 x 40

// Sprites painted with fixed corners and caps for nine-slice drawing: every
// image that shows one is sliced, so its rounded ends keep their shape at
// any size (the art gives each its borders).
inline constexpr std::array<std::string_view, 12> kSliced = {
    kButtonWide,  kPanel,     kTopBar, kInputField, kLoadingBar, kButtonUse,
    kButtonPrice, kButtonAds, kTab,    kTabOn,      kCell,       kCoinBox};
constexpr bool IsSliced(std::string_view name) {
    for (std::string_view s : kSliced)
        if (s == name) return true;
    return false;
}

// Every name above, for the art's coverage check.
inline constexpr std::array<std::string_view, 79> kAll = {kIconMusic,
                                                          kIconMusicOff,
                                                          kIconSound,
                                                          kIconSoundOff,
                                                          kIconVibrate,
                                                          kIconVibrateOff,
                                                          kIconInfo,
                                                          kIconLock,
                                                          kStar,
                                                          kStarSlot,
                                                          kButtonUse,
                                                          kButtonPrice,
                                                          kButtonAds,
                                                          kTab,
                                                          kTabOn,
                                                          kCell,
                                                          kCoinBox,
                                                          kBirdBodies[0],
                                                          kBirdBodies[1],
                                                          kBirdBodies[2],
                                                          kBirdBodies[3],
                                                          kBirdBodies[4],
                                                          kBirdBodies[5],
                                                          kBirdBodies[6],
                                                          kBirdBodies[7],
                                                          kBirdBodies[8],
                                                          kBirdBodies[9],
                                                          kBackgrounds[0],
                                                          kBackgrounds[1],
                                                          kBackgrounds[2],
                                                          kBackgrounds[3],
                                                          kBackgrounds[4],
                                                          kBackgrounds[5],
                                                          kBranches[0],
                                                          kBranches[1],
                                                          kBranches[2],
                                                          kBranches[3],
                                                          kBranches[4],
                                                          kBranches[5],
                                                          kBranchesMoonlit[0],
                                                          kBranchesMoonlit[1],
                                                          kBranchesMoonlit[2],
                                                          kBranchesMoonlit[3],
                                                          kBranchesMoonlit[4],
                                                          kBranchesMoonlit[5],
                                                          kIconUndo,
                                                          kIconAddBranch,
                                                          kIconRestart,
                                                          kIconSkip,
                                                          kIconRemoveFog,
                                                          kIconSettings,
                                                          kIconShop,
                                                          kIconDeveloper,
                                                          kButtonRound,
                                                          kButtonRoundOff,
                                                          kButtonWide,
                                                          kBadge,
                                                          kAds,
                                                          kPanel,
                                                          kDim,
                                                          kTopBar,
                                                          kInputField,
                                                          kLight,
                                                          kLoadingBar,
                                                          kLoadingFill,
                                                          kLogo,
                                                          kNoInternet,
                                                          kCoin,
                                                          kHand,
                                                          kFog,
                                                          kSparkle,
                                                          kLayerCloud,
                                                          kLayerLeaf,
                                                          kLayerStar,
                                                          kLayerFarBird,
                                                          kLayerGull,
                                                          kLayerWave,
                                                          kLayerPetal,
                                                          kWind};

}  // namespace game::sprites
