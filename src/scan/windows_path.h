// Windows paths built from parts: joined with backslashes whatever the build platform, empty
// parts left out (an unset environment variable then gives a relative path).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

std::string joinWindowsPath(std::initializer_list<std::string_view> parts);
