// How far in from each edge of the screen (pixels) its buttons and labels
// keep: clear of a notch, rounded corners and a home indicator. The art is
// drawn to the edges all the same. A window backend measures them (the page
// from its CSS safe area); the engine hands them to the screen fit.
#pragma once

namespace engine {

struct ScreenInsets {
    float top = 0, right = 0, bottom = 0, left = 0;
    bool operator==(const ScreenInsets&) const = default;
};

}  // namespace engine
