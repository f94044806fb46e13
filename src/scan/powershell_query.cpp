/*
 * Turns one run of PowerShell into a filled inventory document or a localized error with its
 * failure kind. The script goes in as Base64 of its UTF-16LE units. The process result then passes
 * a series of tests, from timeout through exit status and decoding to the essential fields, and
 * the first that fails fills error and failure and returns. The document is moved out and ok set
 * only after the last test, so a failed outcome keeps its default document.
 */
#include "scan/powershell_query.h"

#include <vector>

#include "platform/process.h"
#include "scan/powershell_script.h"
#include "text/catalogue.h"
#include "text/format.h"
#include "text/utf8.h"

namespace {

// Longest failure message shown, in code points, before it is cut and "…" appended.
constexpr size_t maxMessageLength = 180;

// Packs three bytes into 24 bits and emits four 6-bit characters; one or two leftover bytes are
// filled up with zero bits and padded with '='. The letter A in UTF-16LE, bytes 41 00, gives QQA=,
// and empty input gives an empty string.
std::string base64(const std::vector<unsigned char>& bytes) {
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const unsigned group = unsigned(bytes[i]) << 16 | unsigned(bytes[i + 1]) << 8 | bytes[i + 2];
        out += alphabet[group >> 18 & 63];
        out += alphabet[group >> 12 & 63];
        out += alphabet[group >> 6 & 63];
        out += alphabet[group & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        const unsigned group = unsigned(bytes[i]) << 16 | (rest == 2 ? unsigned(bytes[i + 1]) << 8 : 0u);
        out += alphabet[group >> 18 & 63];
        out += alphabet[group >> 12 & 63];
        out += rest == 2 ? alphabet[group >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

// The reason shown after "powershell_error: ": PowerShell's own error output, or the
// platform's text when PowerShell said nothing.
std::string failureMessage(const processResult& run) {
    std::string message = trimSpace(run.err);
    if (message.empty()) message = run.failure;
    // Counted and cut in code points rather than bytes, so the cut cannot split a multi-byte UTF-8
    // character.
    if (countCodePoints(message) > maxMessageLength) {
        message = firstCodePoints(message, maxMessageLength) + "\u2026";
    }
    return message;
}

} // namespace

std::string encodePowerShell(std::string_view script) {
    const std::u16string units = toUtf16(script);
    std::vector<unsigned char> bytes;
    bytes.reserve(units.size() * 2);
    for (char16_t unit : units) {
        // Low byte first, which makes the result little-endian whatever the build machine's byte
        // order.
        bytes.push_back(static_cast<unsigned char>(unit & 0xFF));
        bytes.push_back(static_cast<unsigned char>(unit >> 8));
    }
    return base64(bytes);
}

powerShellOutcome collectPowerShellInfo() {
    return collectPowerShellInfoWithin(std::chrono::seconds(0));
}

powerShellOutcome collectPowerShellInfoWithin(std::chrono::seconds timeLimit) {
    powerShellOutcome outcome;
    const std::vector<std::string> arguments = {"-NoLogo",
                                                "-NoProfile",
                                                "-NonInteractive",
                                                "-ExecutionPolicy",
                                                "Bypass",
                                                "-EncodedCommand",
                                                encodePowerShell(inventoryScript)};
    const processResult run = runFromSearchPath("powershell.exe", arguments, timeLimit);
    // Tested before the exit code, so that a query ended by the limit is reported as
    // failureTimeout and not as failurePowerShell.
    if (run.timedOut) {
        outcome.error = format(tr("err_query_timeout"), {int64_t(timeLimit.count())});
        outcome.failure = failureTimeout;
        return outcome;
    }
    if (!run.started || run.exitCode != 0) {
        outcome.error = format("%s: %s", {tr("powershell_error"), failureMessage(run)});
        outcome.failure = failurePowerShell;
        return outcome;
    }
    // Warnings on standard error do not matter once PowerShell reports success.
    decodeOutcome decoded = decodeInventory(run.out);
    if (!decoded.ok) {
        outcome.error = format("%s", {tr("parse_error")});
        outcome.failure = failureUnreadable;
        return outcome;
    }
    // A decoded answer still counts as unreadable when the system caption or the processor name is
    // empty; other gaps pass here.
    if (decoded.document.OS.Caption.empty() || decoded.document.CPU.Name.empty()) {
        outcome.error = tr("incomplete_error");
        outcome.failure = failureUnreadable;
        return outcome;
    }
    outcome.ok = true;
    outcome.document = std::move(decoded.document);
    return outcome;
}
