// printf-style formatting that gives the same text on every platform: a point as decimal
// separator, no grouping, exact round-half-to-even of the binary value (as glibc does; msvcrt
// rounds ties away from zero, so the C runtime's printf is not used).
//
// Supported: %s (text), %d (integer), %.Nf (fixed point), %t (true/false), %v (default form:
// text as is, integer in decimal, float shortest round-trip, flag true/false), a '-' flag and
// a width for left justification counted in code points (%-28s), and %%. A width or precision
// above a million is refused: "%!(BADWIDTH)" or "%!(BADPREC)" takes its place in the text.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

struct formatArg {
    std::variant<std::string_view, int64_t, double, bool> value;
    formatArg(std::string_view s) : value(s) {}
    formatArg(const std::string& s) : value(std::string_view(s)) {}
    formatArg(const char* s) : value(std::string_view(s)) {}
    formatArg(int v) : value(int64_t(v)) {}
    formatArg(long v) : value(int64_t(v)) {}
    formatArg(long long v) : value(int64_t(v)) {}
    formatArg(unsigned v) : value(int64_t(v)) {}
    formatArg(double v) : value(v) {}
    formatArg(bool v) : value(v) {}
};

std::string format(std::string_view pattern, std::initializer_list<formatArg> args);

// Fixed-point text of a value with the given number of decimals ("%.2f").
std::string fixedPoint(double value, int decimals);
