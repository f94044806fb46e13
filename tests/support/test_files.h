// Files and paths in tests: UTF-8 texts to and from std::filesystem paths, whole-file reading
// and writing, PATH lists.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>

#ifdef _WIN32
inline constexpr char pathListSeparator = ';';
#else
inline constexpr char pathListSeparator = ':';
#endif

// Folders joined into a PATH value.
std::string pathList(std::initializer_list<std::string> folders);

std::filesystem::path fsPath(const std::string& utf8);
std::string utf8Path(const std::filesystem::path& path);

// The whole file, or the empty text when it cannot be read.
std::string readBytes(const std::filesystem::path& path);
// Creates or truncates the file and writes the bytes.
void writeBytes(const std::filesystem::path& path, const std::string& bytes);
