// The six hardware cards: placeholders and the cards of an evaluated record.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "scan/hardware_result.h"

std::vector<ResultCard> defaultCards();
std::vector<ResultCard> resultCards(const HardwareResult& result);

// At most n code points; a longer text is cut to n and gets "…".
std::string shorten(std::string_view text, size_t n);
std::string formatVRAM(double gigabytes);
std::string featureDetail(const HardwareResult& result);
