// What the result panel's right column says after a successful check: the detail of one use row
// (its estimate with the range, what limits it; the row itself is marked) or, where every use is
// suitable and no row is pointed at or focused, the level's summary; the note that other programs
// were busy during the check follows either. Which row, and every text, is decided here.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "view/scan_view.h"

// Which row's detail shows: the row under the pointer while the pointer is over one, else the
// row with the keyboard focus, else the first use that is not suitable; 0 (the summary) where
// every use is suitable and neither is set, and while no rows are shown. The pointer wins over
// the focus because it is the newer gesture there: a person who tabbed to a row and then points
// at another reads the one pointed at, and the focused row's detail returns when the pointer
// leaves. Rows are counted from 1; a row outside the rows shown counts as none.
size_t detailRowFor(const scanView& view, size_t hoveredRow, size_t focusedRow);

enum class detailStyle {
    heading, // the estimate with its range, the first line
    text,    // the summary
    reason,  // "Limited by: ..."
    note,    // the busy note
};

struct detailLine {
    std::string text;
    detailStyle style = detailStyle::text;
};

struct useDetail {
    size_t row = 0;                // the row whose detail this is (1 to 4); 0 for the summary
    std::vector<detailLine> lines; // in drawing order, each wrapped in the column on its own
    // The summary alone, as the column showed it before there were details: drawn in the
    // summary's own place, so that the picture does not change for a PC without a finding.
    bool summaryOnly() const { return row == 0 && lines.size() == 1; }
};

// The column's texts for one moment of the check; no lines while no rows are shown.
useDetail detailFor(const scanView& view, size_t hoveredRow, size_t focusedRow);
