/*
 * Turns a row of the exit status table into its printed number or range and its meaning in the
 * current language.
 */
#include "check/exit_status.h"

#include "text/catalogue.h"

std::string exitStatusLabel(const exitStatusMeaning& meaning) {
    std::string label = std::to_string(meaning.first);
    if (meaning.last != meaning.first) label += "\u2013" + std::to_string(meaning.last);
    return label;
}

std::string exitStatusText(const exitStatusMeaning& meaning) {
    return germanUI ? meaning.german : meaning.english;
}
