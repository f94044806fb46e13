#include "support/query_fixture.h"

#include "platform/environment.h"
#include "platform/files.h"
#include "text/catalogue.h"

queryTest::queryTest() {
    static int counter = 0;
    // The process id separates test programs running at once, the counter the tests within one. A
    // folder left by an earlier process with the same id is removed first.
    scratch = std::filesystem::temp_directory_path() /
              ("tonvelo-query-" + std::to_string(currentProcessId()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch);
    clearStandinVariables();
    germanUI = false;
}

queryTest::~queryTest() {
    // Windows cannot remove the current directory; the guard restores the original one after.
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    // With an error code a failed removal is ignored; an exception leaving a destructor would end
    // the program.
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
}

std::string queryTest::scratchFile(const std::string& name, const std::string& bytes) {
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

void queryTest::putStandinsFirstOnPath() {
    setEnvironment("PATH", standinDirectory() + pathListSeparator + environmentValue("PATH"));
}

void queryTest::standinAnswers(const std::string& out, const std::string& err, int exitStatus) {
    setEnvironment("FAKE_TOOL_STDOUT_FILE", scratchFile("stdout.txt", out));
    setEnvironment("FAKE_TOOL_STDERR_FILE", scratchFile("stderr.txt", err));
    setEnvironment("FAKE_TOOL_EXIT", std::to_string(exitStatus));
}
