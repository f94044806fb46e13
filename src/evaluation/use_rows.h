// The answer per use, as the report, the JSON record and the window show it: the use's name, its
// rating with the colour state of that rating, the time estimate for a 4-minute song with its path
// and range, and what limits the use. Everything is derived from the evaluated record's measured
// fields through judgeUse, in the current language, so the views cannot disagree.
#pragma once

#include <array>
#include <string>

#include "evaluation/estimate.h"
#include "evaluation/evaluate.h"
#include "evaluation/uses.h"
#include "scan/hardware_result.h"

struct useRow {
    useKind use = useVocal;
    std::string name; // "Vocal Extraction", "MIDI Extraction", "Voice Clone", the maximum-quality label
    useRating rating = ratingNot;
    std::string ratingText;         // "suitable", "limited", "not recommended"
    cardState state = cardCritical; // suitable: cardOK, limited: cardWarning, not recommended: cardCritical
    songEstimate estimate;
    std::string estimateText;      // "about 40 s · graphics card", or why there is no estimate
    std::string estimateWithRange; // "about 40 s (20 s to 1 min) · graphics card", or why there is none
    std::string rangeText;         // "20 s to 1 min"; empty without an estimate
    std::string limitKey;  // the catalogue key of the condition that limits the use; empty when suitable
    std::string limitText; // "needs 6 threads; this PC has 2"; empty when suitable
    // What would make the use suitable and the time it would then take ("16 GB of memory, then
    // about 4 min · processor", evaluation/advice.h); empty when suitable.
    std::string adviceText;
};

// The four uses in useKind order.
std::array<useRow, useCount> useRows(const HardwareResult& result);

// What a view shows of one evaluated record beside its level: the four rows and the summary
// without its sentence of ratings. Built once per finished check, in the language of that moment.
struct checkAnswer {
    std::array<useRow, useCount> uses;
    std::string summary;
};
checkAnswer answerOf(const HardwareResult& result);
