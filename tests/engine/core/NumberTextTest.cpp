// The engine's number text writes what std::to_chars writes and reads what
// std::from_chars reads, so stored numbers are the same text on every build.
#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "engine/core/NumberText.h"

namespace {

// Without a precision argument std::to_chars writes the shortest text that reads back to the same
// double, for which 64 characters are ample. It adds no terminating zero, so the string's end is
// taken from r.ptr.
std::string LibraryText(double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

TEST(NumberText, WritesTheShortestTextAsTheLibraryDoes) {
    // Among these are negative zero, the smallest subnormal, the smallest normal and the largest
    // finite double, and powers of ten for which either plain or exponent notation may be the
    // shorter.
    const double cases[] = {
        0.1,    -2.5,   1767225600.125, 1e-300, DBL_MAX, 0,     -0.0, 100,
        1e21,   1e22,   123456,         1.5e-7, 0.001,   1e15,  1e16, DBL_MIN,
        5e-324, -1e100, 2.0 / 3,        1e-5,   9.5,     12e20, 0.3,  1234567890123456789.0};
    for (double v : cases) EXPECT_EQ(engine::ShortestNumberText(v), LibraryText(v)) << v;
    EXPECT_EQ(engine::ShortestNumberText(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(engine::ShortestNumberText(-std::numeric_limits<double>::infinity()), "-inf");
    EXPECT_EQ(engine::ShortestNumberText(std::nan("")), "nan");
    // Any bit pattern: the text reads back exactly and matches the library's.
    std::mt19937_64 bits(7);
    // The fixed seed gives the same bit patterns on each run. Infinities and NaNs are skipped:
    // they are checked above, and a NaN would fail the comparison with itself.
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t b = bits();
        double v;
        std::memcpy(&v, &b, sizeof v);
        if (!std::isfinite(v)) continue;
        const std::string text = engine::ShortestNumberText(v);
        ASSERT_EQ(text, LibraryText(v)) << "bits " << b;
        double back = 0;
        ASSERT_TRUE(engine::ParseNumberText(text, back)) << text;
        ASSERT_EQ(back, v) << text;
    }
}

TEST(NumberText, ReadsOnlyWholeNumbers) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    for (const Case c : {Case{"12.5", true, 12.5}, Case{"-3", true, -3}, Case{"1e3", true, 1000},
                         Case{".5", true, 0.5}, Case{"0", true, 0}, Case{"7E-1", true, 0.7},
                         Case{"", false, 0}, Case{"-", false, 0}, Case{"+1", false, 0},
                         Case{" 1", false, 0}, Case{"1 ", false, 0}, Case{"0x10", false, 0},
                         Case{"12,5", false, 0}, Case{"1.5x", false, 0}, Case{"--1", false, 0},
                         Case{"abc", false, 0}, Case{"1e400", false, 0}, Case{".", false, 0}}) {
        // 42 marks an untouched result: a rejected text must leave the caller's value as it was,
        // not set it to 0 or to a partly read number.
        double v = 42;
        EXPECT_EQ(engine::ParseNumberText(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : 42) << c.text;
        // The library's reader agrees.
        double lib = 0;
        const char* end = c.text + std::strlen(c.text);
        const auto r = std::from_chars(c.text, end, lib);
        // std::from_chars accepts a valid beginning, reading 12 from "12,5" and stopping at the
        // comma, so agreement also requires that it reached the end.
        EXPECT_EQ(r.ec == std::errc() && r.ptr == end && r.ptr != c.text, c.ok) << c.text;
    }
    double v = 0;
    EXPECT_TRUE(engine::ParseNumberText("inf", v));
    EXPECT_TRUE(std::isinf(v));
    EXPECT_TRUE(engine::ParseNumberText("-nan", v));
    EXPECT_TRUE(std::isnan(v));
}

}  // namespace
