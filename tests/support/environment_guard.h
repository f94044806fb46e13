// Restoring what a test changes in the process: environment variables and the current
// directory.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Puts the named variables back as they were, set or unset. Without names it guards the ones
// the tests of the query and the pipeline change: PATH, PATHEXT, ProgramFiles and every
// FAKE_TOOL_* variable the stand-ins read.
class environmentGuard {
  public:
    environmentGuard();
    explicit environmentGuard(std::initializer_list<const char*> names);
    ~environmentGuard();
    environmentGuard(const environmentGuard&) = delete;
    environmentGuard& operator=(const environmentGuard&) = delete;

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Clears every FAKE_TOOL_* variable, so that the stand-ins behave as plain successes.
void clearStandinVariables();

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
