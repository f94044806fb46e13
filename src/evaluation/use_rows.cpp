/*
 * Turns one evaluated record into display rows by walking the use table. judgeUse gives a verdict
 * for each use, and the rating, its colour state and the texts all derive from that verdict; the
 * advice alone is asked for separately.
 */
#include "evaluation/use_rows.h"

#include "evaluation/advice.h"

#include "text/catalogue.h"

namespace {

cardState stateOf(useRating rating) {
    switch (rating) {
    case ratingGood:
        return cardOK;
    case ratingLimited:
        return cardWarning;
    case ratingNot:
        // Leaves the switch to share the return below it, so a value outside the enumeration also
        // reads as critical.
        break;
    }
    return cardCritical;
}

} // namespace

std::array<useRow, useCount> useRows(const HardwareResult& r) {
    const bool supported = osSupported(r);
    std::array<useRow, useCount> rows;
    for (const useDefinition& definition : useTable()) {
        useVerdict verdict = judgeUse(definition.use, r, supported);
        // Indexed by the use's own value, so the table's order cannot misplace a row.
        useRow& row = rows[definition.use];
        row.use = definition.use;
        row.name = useName(definition.use);
        row.rating = verdict.rating;
        row.ratingText = ratingText(verdict.rating);
        row.state = stateOf(verdict.rating);
        row.estimate = verdict.estimate;
        row.estimateText = estimateText(row.estimate);
        row.estimateWithRange = estimateWithRangeText(row.estimate);
        row.rangeText = rangeText(row.estimate);
        row.limitKey = std::move(verdict.limitKey);
        row.limitText = std::move(verdict.limitText);
        if (const std::optional<useAdvice> advice = adviceFor(definition.use, r))
            row.adviceText = adviceText(*advice);
    }
    return rows;
}

checkAnswer answerOf(const HardwareResult& result) {
    return {useRows(result), summaryWithoutRatings(result)};
}
