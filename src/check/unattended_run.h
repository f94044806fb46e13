// A check without a window, for scripts and management tools: the same check the window runs,
// then the report and the JSON record written where the command line says, and the outcome
// as the exit status. Nothing here shows anything on screen.
#pragma once

#include <string>
#include <string_view>

#include "check/command_line.h"
#include "check/pipeline.h"

// Runs one check on this thread with the window's own worker body (same pipeline, stages,
// child processes and performance tests; its window messages go to no window), then writes
// request.reportPath and request.jsonPath, where given, each through a temporary file beside
// it that replaces the file (replaceWholeFile). The report file holds the report the window
// saves, or failureReport(error) after a failed check. Returns the exit status:
// exitOutputNotWritten when an output could not be written (the other one is still tried),
// else the level (0 to 3) of a successful check, or exitCheckFailed.
// The language must be chosen before (applyLanguageChoice). Tests may pass other steps.
int runUnattendedCheck(const commandLineRequest& request, const scanSteps& steps = {});

// What the report file holds after a failed check: the progress panel's failure line, the
// text of failed, ": " and the error text, ended by CR LF.
std::string failureReport(std::string_view error);
