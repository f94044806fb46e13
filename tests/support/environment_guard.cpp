/*
 * Saves environment variables by name when a guard is made and writes them back when it is
 * destroyed. A variable that was unset is saved as an empty optional, which unsets it again on the
 * way back.
 */
#include "support/environment_guard.h"

#include "platform/environment.h"

namespace {

// Both the default guard and clearStandinVariables use this list, so what is cleared is also
// restored.
const char* const standinVariables[] = {
    "FAKE_TOOL_ARGS_FILE",   "FAKE_TOOL_RUN_LOG", "FAKE_TOOL_STDIN_REPORT", "FAKE_TOOL_STDOUT_FILE",
    "FAKE_TOOL_STDERR_FILE", "FAKE_TOOL_FLOOD",   "FAKE_TOOL_EXIT",         "FAKE_TOOL_HANG"};

const char* const otherGuardedVariables[] = {"PATH", "PATHEXT", "ProgramFiles",
                                             "TONVELO_QUERY_TEST_VARIABLE"};

} // namespace

environmentGuard::environmentGuard() {
    for (const char* name : otherGuardedVariables)
        saved_.emplace_back(name, readEnvironment(name));
    for (const char* name : standinVariables)
        saved_.emplace_back(name, readEnvironment(name));
}

environmentGuard::environmentGuard(std::initializer_list<const char*> names) {
    for (const char* name : names)
        saved_.emplace_back(name, readEnvironment(name));
}

environmentGuard::~environmentGuard() {
    for (const auto& [name, value] : saved_)
        setEnvironment(name, value);
}

void clearStandinVariables() {
    for (const char* name : standinVariables)
        setEnvironment(name, std::nullopt);
}
