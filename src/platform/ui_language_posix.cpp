/*
 * Passes the locale variables on in order of precedence; getenv's null means unset.
 */
#include "platform/ui_language.h"

#include <cstdlib>

uint16_t userUILanguage() {
    return languageIdFromLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}
