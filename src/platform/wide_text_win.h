// UTF-8 <-> the wchar_t strings the W functions of the Windows API take, for the Windows
// halves of the platform layer.
#pragma once

#include <string>
#include <string_view>

#include "text/utf8.h"

inline std::wstring wide(std::string_view text) {
    const std::u16string units = toUtf16(text);
    return std::wstring(units.begin(), units.end());
}

inline std::string narrow(const wchar_t* text, size_t length) {
    return fromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(text), length));
}
