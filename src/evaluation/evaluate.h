// Suitability evaluation: level, title, badge, summary, notes and four capability ratings.
#pragma once

#include <string>
#include <vector>

#include "evaluation/estimate.h"
#include "evaluation/uses.h"
#include "scan/hardware_result.h"

// 64-bit Windows 10 or 11, judged from the OS name and architecture texts.
bool osSupported(const HardwareResult& result);

void evaluateResult(HardwareResult& result);

// The summary without its sentence of the four ratings, for a view that shows the ratings
// beside it: the level's text and, where there is one, the main note.
std::string summaryWithoutRatings(const HardwareResult& result);

// The rating a use's estimate allows by the bounds of its calibration: "suitable" up to the first
// bound, "limited" up to the second, "not recommended" beyond (bounds included, raw seconds).
useRating ratingByTime(const useCalibration& calibration, double seconds);

// One use's whole answer: the rule's rating capped by the estimate's time (only ever lowered; no
// cap without an estimate), the estimate on the path the rating relied on (the NPU where the rule
// counted it and neither CUDA nor DirectML is there), and the condition that limits the use:
// the time where the cap lowered the rating, else the rule's first failing condition.
struct useVerdict {
    useRating rating = ratingNot;
    songEstimate estimate;
    std::string limitKey;
    std::string limitText;
};
useVerdict judgeUse(useKind use, const HardwareResult& result, bool osSupported);

// "suitable", "limited" or "not recommended" in the current language.
std::string ratingText(useRating rating);

// The headline never claims more than its uses: with no use "suitable" the level is at most
// levelLimited, with all four "not recommended" it is levelBad. It only ever lowers a level.
int64_t cappedLevel(int64_t level, const useRating (&ratings)[useCount]);

std::string capabilityVocal(const HardwareResult& result, bool osSupported);
std::string capabilityMIDI(const HardwareResult& result, bool osSupported);
std::string capabilityVoice(const HardwareResult& result, bool osSupported);
std::string capabilityMaxQuality(const HardwareResult& result, bool osSupported);

// The first occurrence of each non-empty text, in input order.
std::vector<std::string> uniqueStrings(const std::vector<std::string>& list);
