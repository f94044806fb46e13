/*
 * Reduces the platform's language identifier to the catalogue's German-or-not flag.
 */
#include "platform/ui_language.h"

#include "text/catalogue.h"

void detectGermanUI() {
    germanUI = isGermanLanguage(userUILanguage());
}
