#include "scan/inventory_document.h"

#include "text/utf8.h"

std::string cleanSpace(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool pendingBlank = false;
    for (size_t pos = 0; pos < text.size();) {
        const size_t start = pos;
        const char32_t c = nextCodePoint(text, pos);
        if (isUnicodeSpace(c)) {
            pendingBlank = !out.empty();
            continue;
        }
        if (pendingBlank) out += ' ';
        pendingBlank = false;
        // The bytes are copied as they are: names come from the decoder already as valid UTF-8.
        out.append(text.substr(start, pos - start));
    }
    return out;
}
