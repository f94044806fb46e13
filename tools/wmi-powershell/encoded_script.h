// The form in which the product hands PowerShell its script: Base64 of the UTF-16LE bytes.
#pragma once

#include <string>
#include <string_view>

// Base64 (standard alphabet, "=" padding, no line breaks) of the UTF-16LE bytes of a UTF-8
// text, without a byte-order mark. Bytes that are not valid UTF-8 become U+FFFD.
std::string encodeScript(std::string_view utf8Script);
