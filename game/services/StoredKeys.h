// Every key the game keeps in the preference store, in one catalogue. The
// store is one flat namespace of case-sensitive keys; each key belongs to one
// owner, which reads and writes it through its own accessors and whose
// constants refer to the names here. Booleans are ints: exactly 1 is true.
#pragma once

#include <array>

namespace game::keys {

// int, absent reads 0 (GameManager writes 0 at its creation): the zero-based
// level index; the player sees it plus 1. Owner: GameManager::indexLevel.
inline constexpr const char* kLevel = "level";
// int, absent reads 0 (GameManager writes 5 at its creation): the free undos
// left. Owner: GameManager::numUndo.
inline constexpr const char* kNumUndo = "numUndo";
// int, absent reads 0 (the shop writes 0 when it shows the balance): the coin
// balance. Owner: GameManager::PlusCoin; the screens and the shop read it.
inline constexpr const char* kCoin = "coin";
// int, absent reads 1: the music and the sound-effects switches. Owners:
// SoundController::Music / Sound and UIController::isMusic / isSound.
inline constexpr const char* kMusic = "music";
inline constexpr const char* kSound = "sound";
// int, absent until the rating popup opens (5), then the stars chosen (1 to
// 5); deleted when the player declines. Only its presence is read. Owner:
// UIController's rating popup; GameManager reads it after a win.
inline constexpr const char* kRated = "Rated";
// string, absent = locked: a shop item's state, "unselect" (owned) or
// "selected" (in use). One key per item, in the order of
// ItemControl::NameItem: six backgrounds, then six branch styles. Owner:
// ItemControl; GameManager selects background 6 and branch style 1 at its
// creation when their keys are absent.
inline constexpr std::array<const char*, 12> kItems = {
    "BackGround_001", "BackGround_002", "BackGround_003", "BackGround_004",
    "BackGround_005", "BackGround_006", "Stack_001",      "Stack_002",
    "Stack_003",      "Stack_004",      "Stack_005",      "Stack_006"};
inline constexpr const char* kItemSelected = "selected";
inline constexpr const char* kItemUnselect = "unselect";
// int, absent reads 0: 1 once the game is rated. Owner: CUtils.
inline constexpr const char* kRateGame = "rate_game";
// int, absent reads 0: followed by a page id, 1 once that page was opened to
// be liked. Owner: CUtils.
inline constexpr const char* kLikePagePrefix = "like_page_";
// string, absent: an action's name followed by this holds its time stamp,
// seconds since the epoch as double text. Owner: CUtils.
inline constexpr const char* kActionTimeSuffix = "_time";

}  // namespace game::keys
