// The user's UI language as a Windows language identifier (16 bits: primary language in the
// low 10 bits, sublanguage above).
#pragma once

#include <cstdint>
#include <string_view>

// Windows: GetUserDefaultUILanguage. Elsewhere: derived from the locale variables with
// languageIdFromLocale.
uint16_t userUILanguage();

// Asks the platform for the user's UI language and sets the catalogue's germanUI. Called once
// at start-up, before any text is fetched and before any other thread exists.
void detectGermanUI();

// The language identifier for the POSIX locale variables LC_ALL, LC_MESSAGES and LANG, as
// the C library picks among them for messages: the first one that is set and not empty wins.
// A locale whose language code is "de" ("de", "de_AT.UTF-8", "de@euro") gives German
// (0x0407); any other, or none, gives English, United States (0x0409). A null pointer stands
// for an unset variable.
constexpr uint16_t languageIdFromLocale(const char* lcAll, const char* lcMessages, const char* lang) {
    const char* chosen = nullptr;
    for (const char* value : {lcAll, lcMessages, lang}) {
        if (value != nullptr && value[0] != '\0') {
            chosen = value;
            break;
        }
    }
    if (chosen == nullptr) return 0x0409;
    const std::string_view locale(chosen);
    const std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
    return language == "de" ? 0x0407 : 0x0409;
}
