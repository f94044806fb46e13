// Shared set-up of the query tests: a scratch folder, the stand-in programs, and restoring
// every environment variable and the current directory a test changes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#ifdef _WIN32
inline constexpr char pathListSeparator = ';';
#else
inline constexpr char pathListSeparator = ':';
#endif

// Folders joined into a PATH value.
std::string pathList(std::initializer_list<std::string> folders);

std::filesystem::path fsPath(const std::string& utf8);
std::string utf8Path(const std::filesystem::path& path);

// The folder holding the stand-ins powershell.exe and nvidia-smi.exe, in native form.
std::string standinDirectory();
std::string standinPath(const std::string& fileName);

std::string readBytes(const std::filesystem::path& path);
void writeBytes(const std::filesystem::path& path, const std::string& bytes);

// Puts the variables back as they were, set or unset.
class environmentGuard {
  public:
    environmentGuard();
    ~environmentGuard();
    environmentGuard(const environmentGuard&) = delete;
    environmentGuard& operator=(const environmentGuard&) = delete;

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Returns to the directory that was current when it was made.
class currentDirectoryGuard {
  public:
    currentDirectoryGuard() : saved_(std::filesystem::current_path()) {}
    ~currentDirectoryGuard() { std::filesystem::current_path(saved_); }
    currentDirectoryGuard(const currentDirectoryGuard&) = delete;
    currentDirectoryGuard& operator=(const currentDirectoryGuard&) = delete;

  private:
    std::filesystem::path saved_;
};

// A fresh scratch folder per test, the FAKE_TOOL_* variables cleared, English texts, and
// PATH, PATHEXT, ProgramFiles and the current directory restored afterwards.
class queryTest : public ::testing::Test {
  protected:
    queryTest();
    ~queryTest() override;

    // A file in the scratch folder with these bytes; returns its path.
    std::string scratchFile(const std::string& name, const std::string& bytes);
    // A new, empty folder inside the scratch folder.
    std::filesystem::path scratchFolder(const std::string& name);
    // A copy of a stand-in under another path (folders created as needed).
    void copyStandin(const std::string& fileName, const std::filesystem::path& to);

    std::filesystem::path scratch;

  private:
    environmentGuard environment_;
    currentDirectoryGuard directory_;
};
