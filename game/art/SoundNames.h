// The names of the game's sounds, beside the art that makes them: SoundArt
// synthesizes a clip under each name, and whoever plays one (the sound
// controller, a bird's wings, a finished branch, the win panel) asks for it by
// these constants.
#pragma once

namespace game::sounds {

// The button click.
inline constexpr const char* kButton = "Tiếng button";
// A bird's chirp: followed by the digit 1, 2, 3 or 4.
inline constexpr const char* kChirp = "Tiếng chim hót 0";
// The wing-flap loop of a flying bird.
inline constexpr const char* kWings = "Tiếng đập cánh";
// The completion chime of a finished branch.
inline constexpr const char* kRightAnswer = "rightanswer";
// The win fanfare.
inline constexpr const char* kWin = "Tiếng ăn mừng_";
// A music track: followed by its number, from 1.
inline constexpr const char* kTheme = "Theme ";

}  // namespace game::sounds
