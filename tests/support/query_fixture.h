// Shared set-up of the tests that run the query, the stand-ins or the pipeline: a scratch
// folder, the stand-in programs, and restoring every environment variable and the current
// directory a test changes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/environment_guard.h"
#include "support/standins.h"
#include "support/test_files.h"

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
    // The stand-ins' folder in front of PATH.
    void putStandinsFirstOnPath();
    // What the stand-ins answer: standard output and error (from files in the scratch folder)
    // and the exit status.
    void standinAnswers(const std::string& out, const std::string& err, int exitStatus);

    std::filesystem::path scratch;

  private:
    environmentGuard environment_;
    currentDirectoryGuard directory_;
};
