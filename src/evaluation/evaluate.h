// Suitability evaluation: level, title, badge, summary, notes and four capability ratings.
#pragma once

#include <string>
#include <vector>

#include "scan/hardware_result.h"

// 64-bit Windows 10 or 11, judged from the OS name and architecture texts.
bool osSupported(const HardwareResult& result);

void evaluateResult(HardwareResult& result);

// The summary without its sentence of the four ratings, for a view that shows the ratings
// beside it: the level's text and, where there is one, the main note.
std::string summaryWithoutRatings(const HardwareResult& result);

// A use's rating, worst first.
enum useRating : int64_t {
    ratingNot = 0,
    ratingLimited = 1,
    ratingGood = 2,
};

// A use's rating and, unless it is "suitable", the first condition of its rating that fails: a
// catalogue key (limit_...) and its text with the figures of this PC.
struct useJudgement {
    useRating rating = ratingNot;
    std::string limitKey;
    std::string limitText;
};

useJudgement judgeVocal(const HardwareResult& result, bool osSupported);
useJudgement judgeMIDI(const HardwareResult& result, bool osSupported);
useJudgement judgeVoice(const HardwareResult& result, bool osSupported);
useJudgement judgeMaxQuality(const HardwareResult& result, bool osSupported);

// "suitable", "limited" or "not recommended" in the current language.
std::string ratingText(useRating rating);

// The headline never claims more than its uses: with no use "suitable" the level is at most
// levelLimited, with all four "not recommended" it is levelBad. It only ever lowers a level.
int64_t cappedLevel(int64_t level, const useRating (&ratings)[4]);

std::string capabilityVocal(const HardwareResult& result, bool osSupported);
std::string capabilityMIDI(const HardwareResult& result, bool osSupported);
std::string capabilityVoice(const HardwareResult& result, bool osSupported);
std::string capabilityMaxQuality(const HardwareResult& result, bool osSupported);

// The first occurrence of each non-empty text, in input order.
std::vector<std::string> uniqueStrings(const std::vector<std::string>& list);
