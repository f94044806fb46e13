// What the cards, the progress panel and the overall-result panel show for a given scan state:
// the choices behind the pictures, free of drawing so that they can be tested anywhere.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "evaluation/use_rows.h"
#include "scan/hardware_result.h"
#include "view/color.h"
#include "view/geometry.h"
#include "view/scan_view.h"

// The cards to draw: the result's cards when a result is present; otherwise fresh placeholder
// cards, which while a check runs all read "Checking" with the neutral state.
std::vector<ResultCard> cardsToShow(const HardwareResult* result, bool scanning);

// Where a panel sits in a W x H picture.
// Card i (0 to 5): three columns of (W - 96) / 3 pixels, two rows, 14 pixels apart.
pixelRect cardRect(int32_t W, size_t i);
pixelRect progressPanelRect(int32_t W);
pixelRect summaryPanelRect(int32_t W, int32_t H);

// Accent colour of a card state; a state outside 1 to 3 is neutral.
colorRef accentColor(int64_t state);

// Badge colour of a level; a level outside 1 to 3 counts as levelBad.
colorRef levelColor(int64_t level);

struct progressContent {
    std::string status;  // the status line
    int64_t percent = 0; // the shown percentage p
    bool failed = false; // the bar in the critical colour instead of the gradient
};

// Status line by precedence (running stage, failure with its error, finished, ready) and the
// shown percentage: 100 after a successful check, whatever progress holds; progress otherwise.
// Failed after a check that ended with an error.
progressContent progressFor(bool scanning, int64_t progress, const std::string& stage,
                            const std::string& errorText, bool hasResult);

// The percentage as the progress panel shows it: "42 %".
std::string percentText(int64_t percent);

// Right edge of the progress bar in a client area W wide: at least 8 pixels of bar for any
// percentage above 0, W - 53 at 100.
int32_t progressBarRight(int32_t W, int64_t percent);

struct summaryContent {
    std::string title;
    std::string badge;
    std::string text;
    colorRef badgeColor = 0;
};

// The overall result: the running texts while a check runs; after a successful one the result's
// title and badge with the summary that leaves the ratings to the rows beside it; after a failed
// one "Hardware check failed" with the error and a hint for its kind; the initial texts otherwise.
summaryContent summaryFor(const scanView& view);

// What to try after a failed check of this kind, in the current language; empty for none.
std::string failureHint(checkFailure failure);

// The four use rows after a successful check: in the summary panel's left part, one below the
// other, 18 pixels each, below the title and above the privacy line (H - 118). The summary text stands to
// their right.
struct useRowPlaces {
    pixelRect row;      // the whole row: what a screen reader points at
    pixelRect dot;      // a circle in the rating's colour
    pixelRect name;     // the use's name
    pixelRect rating;   // "suitable", "limited", "not recommended"
    pixelRect estimate; // the estimate with its path
};
useRowPlaces useRowPlacesOf(int32_t W, size_t i);

// Where the summary text goes: beside the rows after a successful check, else the panel's width.
pixelRect summaryTextRect(int32_t W, int32_t H, bool besideRows);

// Where the detail of a use row goes (view/use_detail.h): the column beside the rows, down to
// just above the privacy line.
pixelRect detailTextRect(int32_t W, int32_t H);

// How many use rows the panel shows: four after a successful check, none otherwise.
size_t useRowsShown(const scanView& view);

// The use row (1 to 4) whose place holds a point of a W-wide picture (left and top edges inside,
// right and bottom outside); 0 for none and while no rows are shown.
size_t useRowAt(const scanView& view, int32_t W, pixelPoint at);

struct useRowContent {
    colorRef dot = 0; // the palette's OK, warning or critical colour
    std::string name;
    std::string rating;
    std::string estimate;      // in full, as the report gives it
    std::string estimateShown; // what the row's column holds: the estimate, or in short why there is none
    std::string limit;         // "Limited by: needs 6 threads; this PC has 2"; empty when suitable
    std::string advice; // "Would help: 16 GB of memory, then about 4 min · processor"; empty when suitable
};

// The rows to draw: four after a successful check, none otherwise.
std::vector<useRowContent> useRowsToShow(const scanView& view);
