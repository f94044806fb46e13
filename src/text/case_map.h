// Unicode simple case mapping (one code point to one code point). Our own table, so that
// the Windows and the native build give the same result for every character.
#pragma once

#include <string>
#include <string_view>

char32_t toLowerCodePoint(char32_t c);
char32_t toUpperCodePoint(char32_t c);
std::string toLowerText(std::string_view text);
std::string toUpperText(std::string_view text);
