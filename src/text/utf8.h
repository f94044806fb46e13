// UTF-8 helpers. Texts are UTF-8 std::string everywhere; UTF-16 exists only at Windows calls.
// Wherever a length counts characters, a character is a code point, and a byte that is not
// part of valid UTF-8 counts as one character (it becomes U+FFFD when the text is rewritten).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Decodes the next code point at text[pos]; advances pos by at least one byte.
// An invalid or truncated sequence yields U+FFFD and consumes one byte.
char32_t nextCodePoint(std::string_view text, size_t& pos);

std::vector<char32_t> decodeUtf8(std::string_view text);
void appendUtf8(std::string& out, char32_t codePoint);
std::string encodeUtf8(const std::vector<char32_t>& codePoints);

// Rewrites the text with every invalid byte replaced by U+FFFD.
std::string sanitizeUtf8(std::string_view text);

size_t countCodePoints(std::string_view text);
// The first n code points (invalid bytes among them become U+FFFD).
std::string firstCodePoints(std::string_view text, size_t n);

// UTF-16 for Windows calls; surrogate pairs above U+FFFF.
std::u16string toUtf16(std::string_view text);
std::string fromUtf16(std::u16string_view text);

// White space as Unicode defines it (White_Space property).
bool isUnicodeSpace(char32_t c);
// Removes Unicode white space at both ends.
std::string trimSpace(std::string_view text);
