// The program's version: the one place that defines it. The JSON record states it, and the
// executable's version resource (window/app.rc, read through the resource compiler, which
// understands only the preprocessor part of this file) shows it in Properties -> Details.
#pragma once

#define TONVELO_VERSION_MAJOR 1
#define TONVELO_VERSION_MINOR 0
#define TONVELO_VERSION_PATCH 0
#define TONVELO_VERSION_TEXT "1.0.0"

#ifndef RC_INVOKED
#include <string_view>

inline constexpr char programVersion[] = TONVELO_VERSION_TEXT;

namespace programVersionCheck {
constexpr bool digitsAre(std::string_view text, int number) {
    int value = 0;
    for (char c : text)
        value = value * 10 + (c - '0');
    return !text.empty() && value == number;
}
constexpr std::string_view text{programVersion};
constexpr size_t firstDot = text.find('.');
constexpr size_t secondDot = text.find('.', firstDot + 1);
static_assert(digitsAre(text.substr(0, firstDot), TONVELO_VERSION_MAJOR) &&
                  digitsAre(text.substr(firstDot + 1, secondDot - firstDot - 1), TONVELO_VERSION_MINOR) &&
                  digitsAre(text.substr(secondDot + 1), TONVELO_VERSION_PATCH),
              "the version text and its numbers must name the same version");
} // namespace programVersionCheck
#endif
