/*
 * Reads and changes the process environment through the C library, copying each view first because
 * these calls need zero-terminated names.
 */
#include "platform/environment.h"

#include <cstdlib>

std::optional<std::string> readEnvironment(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr) return std::nullopt;
    // Copied at once, since a later setenv or unsetenv may invalidate the pointer.
    return std::string(value);
}

std::string environmentValue(std::string_view name) {
    return readEnvironment(name).value_or("");
}

void setEnvironment(std::string_view name, const std::optional<std::string>& value) {
    const std::string n(name);
    if (value) {
        setenv(n.c_str(), value->c_str(), 1);
    } else {
        unsetenv(n.c_str());
    }
}
