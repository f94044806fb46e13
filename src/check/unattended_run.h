// A check without a window, for scripts and management tools: the same check the window runs,
// then the report and the JSON record written where the command line says (a file, or "-" for
// the standard output stream), the outcome as the exit status and, for a status from 10 up, its
// reason on the standard error stream. Nothing here shows anything on screen.
#pragma once

#include <string>
#include <string_view>

#include "check/command_line.h"
#include "check/pipeline.h"

// For a command line that asks for no window (request.unattended), in the language already
// chosen (applyLanguageChoice with request.language):
// - not understood: its line (commandLineFaultText) on standard error, exitCommandLineNotUnderstood;
//   nothing runs and nothing is written.
// - otherwise one check on this thread with the window's own worker body (same pipeline, stages,
//   child processes and performance tests; its window messages go to no window), the inventory
//   query limited to request.timeLimitSeconds; then request.reportPath, then request.jsonPath,
//   where given: a file through a temporary file beside it that replaces it (replaceWholeFile),
//   "-" the standard output stream. The report holds the report the window saves, or
//   failureReport(error) after a failed check; the record says whether the report was written
//   and why not. Returns exitOutputNotWritten when an output could not be written (the other
//   one is still tried), else the level (0 to 3) of a successful check, or exitCheckFailed;
//   from 10 up, each reason is one line on standard error: the check's error, and the line of
//   each output not written.
int runUnattendedCheck(const commandLineRequest& request);

// The same with other steps, for tests: steps.collect is used as given, without a time limit.
int runUnattendedCheck(const commandLineRequest& request, const scanSteps& steps);

// What the report file holds after a failed check: the progress panel's failure line, the
// text of failed, ": " and the error text, ended by CR LF.
std::string failureReport(std::string_view error);

// Writes the line, ended by CR LF, to the standard error stream, when the process has one.
void writeErrorLine(std::string_view line);
