// Switches the catalogue language for one test and restores the previous choice.
#pragma once

#include "text/catalogue.h"

struct languageScope {
    bool previous;
    explicit languageScope(bool german) : previous(germanUI) { germanUI = german; }
    ~languageScope() { germanUI = previous; }
    languageScope(const languageScope&) = delete;
    languageScope& operator=(const languageScope&) = delete;
};
