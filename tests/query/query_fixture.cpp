#include "query_fixture.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/environment.h"
#include "platform/files.h"
#include "text/catalogue.h"

namespace {

// Only these names are saved and restored; those that start with FAKE_TOOL_ are also cleared
// before each test.
const char* const guardedVariables[] = {"PATH",
                                        "PATHEXT",
                                        "ProgramFiles",
                                        "FAKE_TOOL_ARGS_FILE",
                                        "FAKE_TOOL_RUN_LOG",
                                        "FAKE_TOOL_STDIN_REPORT",
                                        "FAKE_TOOL_STDOUT_FILE",
                                        "FAKE_TOOL_STDERR_FILE",
                                        "FAKE_TOOL_FLOOD",
                                        "FAKE_TOOL_EXIT",
                                        "TONVELO_QUERY_TEST_VARIABLE"};

} // namespace

std::string pathList(std::initializer_list<std::string> folders) {
    std::string list;
    for (const std::string& folder : folders) {
        // The first entry is told by its address, not by an empty list so far: {"", "a"} must keep
        // its separator in front of "a".
        if (&folder != folders.begin()) list += pathListSeparator;
        list += folder;
    }
    return list;
}

std::filesystem::path fsPath(const std::string& utf8) {
    // A path built from a plain string would be read in the system's narrow encoding, which on
    // Windows need not be UTF-8.
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8Path(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::string standinDirectory() {
    std::string directory = TONVELO_STANDIN_DIR;
#ifdef _WIN32
    std::replace(directory.begin(), directory.end(), '/', '\\');
#endif
    return directory;
}

std::string standinPath(const std::string& fileName) {
    return joinPath(standinDirectory(), fileName);
}

std::string readBytes(const std::filesystem::path& path) {
    // Binary mode keeps \r\n as it is on Windows. A file that cannot be opened reads as empty.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

environmentGuard::environmentGuard() {
    for (const char* name : guardedVariables)
        saved_.emplace_back(name, readEnvironment(name));
}

environmentGuard::~environmentGuard() {
    for (const auto& [name, value] : saved_)
        setEnvironment(name, value);
}

queryTest::queryTest() {
    static int counter = 0;
    scratch = std::filesystem::temp_directory_path() /
              ("tonvelo-query-" + std::to_string(currentProcessId()) + "-" + std::to_string(++counter));
    // An earlier process with the same id may have left a folder of this name.
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch);
    for (const char* name : guardedVariables) {
        if (std::string(name).rfind("FAKE_TOOL_", 0) == 0) setEnvironment(name, std::nullopt);
    }
    germanUI = false;
}

queryTest::~queryTest() {
    // Windows cannot remove the current directory; the guard restores the original one after.
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    // With an error code the removal does not throw on a file system error, which in a destructor
    // would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
}

std::string queryTest::scratchFile(const std::string& name, const std::string& bytes) {
    // The name may contain a folder, as in "taken.txt/earlier.txt", but that folder must exist
    // already: opening a stream creates none.
    writeBytes(scratch / fsPath(name), bytes);
    return utf8Path(scratch / fsPath(name));
}

std::filesystem::path queryTest::scratchFolder(const std::string& name) {
    const std::filesystem::path folder = scratch / fsPath(name);
    std::filesystem::create_directories(folder);
    return folder;
}

void queryTest::copyStandin(const std::string& fileName, const std::filesystem::path& to) {
    std::filesystem::create_directories(to.parent_path());
    std::filesystem::copy_file(fsPath(standinPath(fileName)), to,
                               std::filesystem::copy_options::overwrite_existing);
}
