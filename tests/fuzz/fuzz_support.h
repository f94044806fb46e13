// Shared by the fuzz targets: a check that stops the run with a message (libFuzzer then keeps
// the input as a crash), and a UTF-8 validator written apart from the code under test.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

inline void require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

// Well-formed UTF-8 by the table of well-formed byte sequences (Unicode, chapter 3).
inline bool wellFormedUtf8(std::string_view text) {
    const auto in = [](unsigned char b, unsigned lo, unsigned hi) { return b >= lo && b <= hi; };
    for (size_t i = 0; i < text.size();) {
        const auto b = [&](size_t k) { return static_cast<unsigned char>(text[i + k]); };
        const size_t left = text.size() - i;
        if (b(0) <= 0x7F) {
            i += 1;
        } else if (in(b(0), 0xC2, 0xDF) && left >= 2 && in(b(1), 0x80, 0xBF)) {
            i += 2;
        } else if (left >= 3 && in(b(2), 0x80, 0xBF) &&
                   ((b(0) == 0xE0 && in(b(1), 0xA0, 0xBF)) ||
                    (in(b(0), 0xE1, 0xEC) && in(b(1), 0x80, 0xBF)) ||
                    (b(0) == 0xED && in(b(1), 0x80, 0x9F)) ||
                    (in(b(0), 0xEE, 0xEF) && in(b(1), 0x80, 0xBF)))) {
            i += 3;
        } else if (left >= 4 && in(b(2), 0x80, 0xBF) && in(b(3), 0x80, 0xBF) &&
                   ((b(0) == 0xF0 && in(b(1), 0x90, 0xBF)) ||
                    (in(b(0), 0xF1, 0xF3) && in(b(1), 0x80, 0xBF)) ||
                    (b(0) == 0xF4 && in(b(1), 0x80, 0x8F)))) {
            i += 4;
        } else {
            return false;
        }
    }
    return true;
}
