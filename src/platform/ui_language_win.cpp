/*
 * Returns the system's answer unchanged, since a LANGID already is such an identifier.
 */
#include "platform/ui_language.h"

#include <windows.h>

uint16_t userUILanguage() {
    return GetUserDefaultUILanguage();
}
