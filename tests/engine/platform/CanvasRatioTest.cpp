// The page's canvas: how many drawing-buffer pixels a CSS pixel gets on each screen.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/platform/CanvasRatio.h"

namespace engine {
namespace {

struct Screen {
    const char* name;
    double deviceRatio, cssWidth, cssHeight;
    double ratio;  // what the canvas gets
};

TEST(CanvasRatioTest, APhoneDrawsAtMostTwiceItsCssSizeAndATabletWithinALargePhonesPixels) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Screen screens[] = {
        {"phone @3", 3, 390, 844, 2},
        {"small phone @2", 2, 360, 640, 2},
        {"large phone @2.6", 2.6, 412, 915, 2},
        {"landscape phone @3", 3, 844, 390, 2},
        {"old phone @1.5", 1.5, 360, 640, 1.5},
        {"tablet @2", 2, 820, 1180, std::sqrt(kMaxCanvasPixels / (820.0 * 1180))},
        {"desktop @1", 1, 1920, 1080, 1},
        {"zoomed out @0.5", 0.5, 3840, 2160, 0.5},
        {"no ratio given", 0, 390, 844, 1},
        {"a broken ratio", nan, 390, 844, 1},
        {"no size yet", 2, 0, 0, 2},
    };
    for (const Screen& s : screens) {
        const double ratio = CanvasPixelRatio(s.deviceRatio, s.cssWidth, s.cssHeight);
        EXPECT_NEAR(ratio, s.ratio, 1e-9) << s.name;
        EXPECT_LE(ratio, kMaxCanvasPixelRatio) << s.name;
        const double pixels = s.cssWidth * s.cssHeight * ratio * ratio;
        if (ratio > 1) {
            EXPECT_LE(pixels, kMaxCanvasPixels * (1 + 1e-9)) << s.name;
        }
    }
    // The tablet keeps most of its sharpness: well above one pixel a CSS pixel.
    EXPECT_GT(CanvasPixelRatio(2, 820, 1180), 1.25);
}

}  // namespace
}  // namespace engine
