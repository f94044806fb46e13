/*
 * Converts between UTF-8 strings and paths, joins folder lists and moves whole files as raw bytes.
 */
#include "support/test_files.h"

#include <fstream>
#include <iterator>

std::string pathList(std::initializer_list<std::string> folders) {
    std::string list;
    for (const std::string& folder : folders) {
        // Compares addresses, not texts, so an empty or repeated folder still gets its separator;
        // an empty list gives an empty string.
        if (&folder != folders.begin()) list += pathListSeparator;
        list += folder;
    }
    return list;
}

std::filesystem::path fsPath(const std::string& utf8) {
    // A char8_t string makes the path constructor read UTF-8 on each platform, instead of the
    // native narrow encoding.
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8Path(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}
