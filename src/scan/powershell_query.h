// The inventory query: one hidden Windows PowerShell process runs the inventory script and
// prints the inventory document as JSON.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "scan/inventory_document.h"

// What kind of fault ended a check, so that the window can say what to try next.
enum checkFailure : int64_t {
    failureNone = 0,
    failurePowerShell = 1, // powershell.exe missing, not started or ended with an error (blocked)
    failureTimeout = 2,    // no answer within the time limit
    failureUnreadable = 3, // an answer that could not be read or lacked the essentials
    failureUnexpected = 4, // a fault outside the query
};

struct powerShellOutcome {
    bool ok = false;
    psInfo document;   // valid only when ok
    std::string error; // the localized text shown to the user when not ok
    checkFailure failure = failureNone;
};

// Base64 (RFC 4648, with padding, no line breaks) of the script's UTF-16LE code units, the
// form that -EncodedCommand expects. Invalid UTF-8 bytes become U+FFFD.
std::string encodePowerShell(std::string_view script);

// Runs powershell.exe (found through PATH, never in the current directory) with the encoded
// inventory script and decodes its standard output. Blocks until PowerShell ends; no time
// limit (the window's check: the person can close it). Errors: tr("powershell_error") with the
// reason, tr("parse_error"), tr("incomplete_error").
powerShellOutcome collectPowerShellInfo();

// The same with a time limit (a check without a window, where nobody can end a hung query):
// when it passes, PowerShell and everything it started are ended, and the error is
// tr("err_query_timeout") with the limit in seconds.
powerShellOutcome collectPowerShellInfoWithin(std::chrono::seconds timeLimit);
