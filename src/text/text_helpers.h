// Small helpers over UTF-8 text that several layers share: ASCII case folding, searching,
// splitting and zero padding. Case folding here touches the letters A to Z only, so that a
// comparison of switches, JSON keys or device IDs never depends on a character table;
// text/case_map.h maps the whole of Unicode.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A to Z become a to z; every other byte stays as it is (UTF-8 sequences included).
char lowerAscii(char c);
std::string lowerAscii(std::string_view text);

// Equal, or equal once A to Z are folded to a to z.
bool equalIgnoringAsciiCase(std::string_view a, std::string_view b);
bool startsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix);

bool contains(std::string_view text, std::string_view part);

// The parts between the separators, empty parts included: "a;;b" gives "a", "", "b"; the empty
// text gives one empty part. The parts point into `text`.
std::vector<std::string_view> split(std::string_view text, char separator);

// The decimal digits of a value that is not negative (a date, a time), with leading zeros up
// to `digits`: 7 at two digits is "07"; a longer number stays whole.
std::string zeroPadded(int64_t value, size_t digits);
