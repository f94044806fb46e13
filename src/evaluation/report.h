// The plain-text report of an evaluated check (UTF-8, CR LF line ends, no byte-order mark).
#pragma once

#include <string>

#include "platform/local_time.h"
#include "scan/hardware_result.h"

std::string buildReport(const HardwareResult& result);
// The same with a given creation time, so tests can compare against a fixed text.
std::string buildReportAt(const HardwareResult& result, const localTime& created);
