// The text catalogue: every key with its German and its English text, and the language choice.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Set once at start-up by detectGermanUI (platform/ui_language.h), before any other thread
// exists; read-only afterwards.
extern bool germanUI;

// True for every German variant: primary language (low 10 bits) 7.
bool isGermanLanguage(uint16_t languageId);

// The text of key in the chosen language; a key outside the catalogue comes back unchanged.
std::string tr(std::string_view key);

struct catalogueEntry {
    const char* key;
    const char* german;
    const char* english;
};
// The whole catalogue, for tests and tools.
const catalogueEntry* catalogueBegin();
const catalogueEntry* catalogueEnd();
