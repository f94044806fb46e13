/*
 * Derives a sibling name that differs between processes, such as "a.txt.42.tmp" for process 42.
 */
#include "platform/files.h"

std::string replacementTemporaryPath(std::string_view path) {
    return std::string(path) + "." + std::to_string(currentProcessId()) + ".tmp";
}
