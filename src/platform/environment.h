// Environment variables of this process (UTF-8 names and values).
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The value, or none when the variable is not set.
std::optional<std::string> readEnvironment(std::string_view name);
// The value, or the empty text when the variable is not set.
std::string environmentValue(std::string_view name);
// Sets (or, with none, removes) a variable of this process; child processes inherit it.
void setEnvironment(std::string_view name, const std::optional<std::string>& value);
