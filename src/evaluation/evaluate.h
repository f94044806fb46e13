// Suitability evaluation: level, title, badge, summary, notes and four capability ratings.
#pragma once

#include <string>
#include <vector>

#include "scan/hardware_result.h"

// 64-bit Windows 10 or 11, judged from the OS name and architecture texts.
bool osSupported(const HardwareResult& result);

void evaluateResult(HardwareResult& result);

std::string capabilityVocal(const HardwareResult& result, bool osSupported);
std::string capabilityMIDI(const HardwareResult& result, bool osSupported);
std::string capabilityVoice(const HardwareResult& result, bool osSupported);
std::string capabilityMaxQuality(const HardwareResult& result, bool osSupported);

// The first occurrence of each non-empty text, in input order.
std::vector<std::string> uniqueStrings(const std::vector<std::string>& list);
