#include "support/standins.h"

#include <algorithm>

#include "platform/files.h"

std::string standinDirectory() {
    std::string directory = TONVELO_STANDIN_DIR;
    // The build hands over a path with forward slashes; Windows programs get back slashes.
    if (directory.size() > 1 && directory[1] == ':')
        std::replace(directory.begin(), directory.end(), '/', '\\');
    return directory;
}

std::string standinPath(const std::string& fileName) {
    return joinPath(standinDirectory(), fileName);
}
