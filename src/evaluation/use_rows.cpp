#include "evaluation/use_rows.h"

#include "text/catalogue.h"

namespace {

useJudgement judge(useKind use, const HardwareResult& r, bool supported) {
    switch (use) {
    case useVocal:
        return judgeVocal(r, supported);
    case useMIDI:
        return judgeMIDI(r, supported);
    case useVoice:
        return judgeVoice(r, supported);
    case useMaxQuality:
        break;
    }
    return judgeMaxQuality(r, supported);
}

cardState stateOf(useRating rating) {
    switch (rating) {
    case ratingGood:
        return cardOK;
    case ratingLimited:
        return cardWarning;
    case ratingNot:
        break;
    }
    return cardCritical;
}

} // namespace

std::string useName(useKind use) {
    switch (use) {
    case useVocal:
        return "Vocal Extraction";
    case useMIDI:
        return "MIDI Extraction";
    case useVoice:
        return "Voice Clone";
    case useMaxQuality:
        break;
    }
    return tr("maximum_quality");
}

std::array<useRow, useCount> useRows(const HardwareResult& r) {
    const bool supported = osSupported(r);
    std::array<useRow, useCount> rows;
    for (size_t i = 0; i < useCount; ++i) {
        const useKind use = useKind(i);
        useJudgement judgement = judge(use, r, supported);
        useRow& row = rows[i];
        row.use = use;
        row.name = useName(use);
        row.rating = judgement.rating;
        row.ratingText = ratingText(judgement.rating);
        row.state = stateOf(judgement.rating);
        row.estimate = estimateSong(use, r);
        row.estimateText = estimateText(row.estimate);
        row.rangeText = rangeText(row.estimate);
        row.limitKey = std::move(judgement.limitKey);
        row.limitText = std::move(judgement.limitText);
    }
    return rows;
}

checkAnswer answerOf(const HardwareResult& result) {
    return {useRows(result), summaryWithoutRatings(result)};
}
