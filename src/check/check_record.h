// The machine-readable record of one check: every field of the hardware record with its unit
// in the key name, the level (number and key), the four ratings and the notes (catalogue keys
// and texts), the summary, the cards, the program's version and the time of the check; or the
// error of a failed check, and what became of the report of the same run. One JSON object,
// UTF-8 without a byte-order mark; docs/unattended.md lists its fields.
#pragma once

#include <string>
#include <string_view>

#include "platform/local_time.h"
#include "scan/hardware_result.h"

// ISO 8601 local time with its offset from UTC: "2025-03-30T14:05:09+02:00".
std::string isoLocalTime(const localTime& time);

// The catalogue key whose text in the current language is text, among the keys that start
// with prefix ("rec_", "rating_"); empty when none has that text.
std::string catalogueKeyOf(std::string_view text, std::string_view prefix);

// What became of the text report of the same run: "reportWritten" is null when none was asked
// for, and "reportError" holds the line that says why it was not written.
struct reportWriteOutcome {
    bool asked = false;
    bool written = false;
    std::string error; // empty unless asked and not written
};

// The record of a check that ended at checkedAt: result is the evaluated record of a
// successful check, or null for a failed one, whose error text goes into "error". Texts
// are in the current language (germanUI); a byte that is not valid UTF-8 becomes U+FFFD.
std::string checkRecordJson(const HardwareResult* result, std::string_view error, const localTime& checkedAt,
                            const reportWriteOutcome& report = {});
