#include "engine/core/NumberText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {

std::string ShortestNumberText(double value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    // The fewest significant digits that read back as the same double.
    char buf[40];
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*e", digits - 1, value);
        if (std::strtod(buf, nullptr) == value) break;
    }
    // buf is "-d.ddde+XX": split it into its digits and its exponent.
    const char* p = buf;
    std::string sign;
    if (*p == '-') {
        sign = "-";
        ++p;
    }
    std::string digits;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') digits += *p;
    const int exponent = std::atoi(p + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int count = int(digits.size());

    std::string scientific = digits.substr(0, 1);
    if (count > 1) scientific += "." + digits.substr(1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    scientific += exp;

    std::string fixed;
    if (exponent < 0)
        fixed = "0." + std::string(size_t(-exponent - 1), '0') + digits;
    else if (count <= exponent + 1) {
        // A whole number: all its digits, as the library writes them (not
        // zeros past the shortest ones).
        char whole[320];
        std::snprintf(whole, sizeof whole, "%.0f", std::fabs(value));
        fixed = whole;
    } else
        fixed = digits.substr(0, size_t(exponent + 1)) + "." + digits.substr(size_t(exponent + 1));
    return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

bool ParseNumberText(std::string_view text, double& value) {
    std::string_view body = text;
    if (!body.empty() && body.front() == '-') body.remove_prefix(1);
    if (body.empty()) return false;
    const char first = body.front();
    // strtod also takes spaces, '+', hex and "infinity": refused here.
    const bool word = body == "inf" || body == "nan";
    if (!word && !(first >= '0' && first <= '9') && first != '.') return false;
    if (body.size() > 1 && first == '0' && (body[1] == 'x' || body[1] == 'X')) return false;
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return false;
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return false;
    value = parsed;
    return true;
}

}  // namespace engine
