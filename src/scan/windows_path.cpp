/*
 * Joins the non-empty parts with one backslash between neighbours, keeping separators already
 * inside them.
 */
#include "scan/windows_path.h"

std::string joinWindowsPath(std::initializer_list<std::string_view> parts) {
    std::string path;
    for (std::string_view part : parts) {
        if (part.empty()) continue;
        if (!path.empty()) path += '\\';
        path += part;
    }
    return path;
}
