/*
 * Builds the list of children that assistive technologies see and answers questions about it.
 * accessibleChildren turns a scanView into the ordered list; the other functions declared in the
 * header work on such a list, on one child or on the number of children, with focus and pointer
 * passed in by the caller. A child's id is its index plus one, because 0 stands for the window
 * itself. The button and row fields tell buttons, use rows and other panels apart, and the
 * decisions about states, focus and changes branch on them.
 */
#include "view/accessible_children.h"

#include <initializer_list>

#include "text/catalogue.h"

namespace {

// The texts of one panel as one value, a line each, leaving out empty ones.
std::string lines(std::initializer_list<const std::string*> parts) {
    std::string joined;
    for (const std::string* part : parts) {
        if (part->empty()) continue;
        // The line break goes in only once something precedes it, so the parts "A", "" and "B"
        // give two lines with no blank one between or around them.
        if (!joined.empty()) joined += '\n';
        joined += *part;
    }
    return joined;
}

pixelRect placeOf(const buttonRow& row, int32_t W, int32_t H, std::span<const buttonRect> painted) {
    for (const buttonRect& entry : painted)
        if (entry.id == row.id) return entry.place;
    return buttonPlace(row, W, H);
}

} // namespace

std::vector<accessibleChild> accessibleChildren(const scanView& view, int32_t W, int32_t H,
                                                std::span<const buttonRect> painted) {
    std::vector<accessibleChild> children;
    // The result pointer may be null; progressFor below gets the same fact as a flag.
    const std::vector<ResultCard> cards = cardsToShow(view.result.get(), view.scanning);
    for (size_t i = 0; i < cards.size(); ++i) {
        const ResultCard& card = cards[i];
        children.push_back(
            {roleStaticText, card.Label, lines({&card.Value, &card.Detail}), 0, true, cardRect(W, i)});
    }

    const progressContent shown =
        progressFor(view.scanning, view.progress, view.stage, view.errorText, view.result != nullptr);
    children.push_back(
        {roleProgressBar, shown.status, percentText(shown.percent), 0, true, progressPanelRect(W)});

    const summaryContent summary = summaryFor(view);
    children.push_back({roleStaticText, tr("result"), lines({&summary.title, &summary.badge, &summary.text}),
                        0, true, summaryPanelRect(W, H)});

    const std::vector<useRowContent> rows = useRowsToShow(view);
    for (size_t i = 0; i < rows.size(); ++i) {
        const useRowContent& row = rows[i];
        // The row number starts at 1, because 0 in that field marks a child that is not a use row.
        children.push_back({roleStaticText, row.name,
                            lines({&row.rating, &row.estimate, &row.limit, &row.advice}), 0, true,
                            useRowPlacesOf(W, i).row, i + 1});
    }

    const std::vector<buttonFace> faces = buttonFacesFor(view);
    const std::span<const buttonRow> table = buttonTable();
    // Faces and table rows are paired by index, so buttonFacesFor must deliver a face for each
    // table row, in the table's order.
    for (size_t i = 0; i < table.size(); ++i)
        children.push_back({rolePushButton, faces[i].label, "", table[i].id, faces[i].enabled,
                            placeOf(table[i], W, H, painted)});
    return children;
}

long childOfButton(std::span<const accessibleChild> children, buttonID id) {
    // Panels carry button 0, so without the test of id a search for 0 would return the first
    // panel.
    for (size_t i = 0; i < children.size(); ++i)
        if (id != 0 && children[i].button == id) return long(i) + 1;
    return childSelf;
}

// The index is tested before it is lowered, so the body sees size - 1 down to 0 and an empty list
// goes straight to childSelf.
long childAt(std::span<const accessibleChild> children, int32_t x, int32_t y) {
    // From the last: a use row lies inside the result panel listed before it.
    for (size_t i = children.size(); i-- > 0;)
        if (contains(children[i].place, {x, y})) return long(i) + 1;
    return childSelf;
}

long navigationTarget(long direction, long from, long count) {
    // Stays 0 when the step starts at a child and the direction is neither next nor previous,
    // which then means nowhere.
    long to = 0;
    if (from == childSelf) {
        if (direction == navigateFirstChild)
            to = 1;
        else if (direction == navigateLastChild)
            to = count;
        else
            return -1;
    } else if (direction == navigateNext) {
        to = from + 1;
    } else if (direction == navigatePrevious) {
        to = from - 1;
    }
    // With five children, next from 5 gives 6 and previous from 1 gives 0, and both end as 0.
    // First or last child of an empty list ends there too.
    return (to < 1 || to > count) ? 0 : to;
}

int32_t childState(const accessibleChild& child, buttonID focused, bool windowHasFocus, buttonID hovered,
                   size_t focusedRow) {
    // This must come before the test for button 0: a use row has no button either and would
    // otherwise be reported as read-only without being focusable.
    if (child.row != 0) {
        // A focused button takes precedence: the row counts as focused only while no button id is
        // set.
        const bool hasFocus = focused == 0 && child.row == focusedRow && windowHasFocus;
        return stateReadOnly | stateFocusable | (hasFocus ? stateFocused : 0);
    }
    if (child.button == 0) return stateReadOnly;
    // A disabled button reports this state alone, even if it is still the focused or hovered one.
    if (!child.available) return stateUnavailable;
    int32_t state = stateFocusable;
    if (child.button == focused && windowHasFocus) state |= stateFocused;
    if (child.button == hovered) state |= stateHotTracked;
    return state;
}

long focusedChild(std::span<const accessibleChild> children, buttonID focused, size_t focusedRow) {
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i].button != 0 && children[i].button == focused && children[i].available)
            return long(i) + 1;
        // The test for row 0 matters when nothing is focused: focusedRow is then 0 and would match
        // the first panel.
        if (focused == 0 && children[i].row != 0 && children[i].row == focusedRow) return long(i) + 1;
    }
    return childSelf;
}

bool takesFocus(const accessibleChild& child) {
    return (child.button != 0 && child.available) || child.row != 0;
}

std::string defaultActionOf(const accessibleChild& child) {
    // Availability is not consulted, so a disabled button still names its action.
    if (child.button == 0) return "";
    // Windows' own name for a button's action. Kept here rather than in the catalogue, whose
    // keys are the texts the window draws.
    return germanUI ? "Drücken" : "Press";
}

std::vector<childChange> changesBetween(std::span<const accessibleChild> was,
                                        std::span<const accessibleChild> now) {
    std::vector<childChange> changes;
    for (size_t i = 0; i < now.size(); ++i) {
        // A button is compared with itself wherever the use rows before it put it; a panel with
        // the panel at its position; a child with nothing to compare with is new.
        const accessibleChild* before = nullptr;
        if (now[i].button != 0) {
            // If four use rows appear, a button moves from id 9 to 13 yet still finds its former
            // self here, and the move alone is not a change.
            for (const accessibleChild& child : was)
                if (child.button == now[i].button) before = &child;
        } else if (i < was.size() && was[i].button == 0) {
            // Reached only if the old child at this position was no button either; comparing a
            // panel with a button would report false changes.
            before = &was[i];
        }
        if (before == nullptr) continue;
        // The id is the position in the new list, which is the one the caller has to announce.
        const childChange change{long(i) + 1, now[i].name != before->name, now[i].value != before->value,
                                 now[i].available != before->available};
        if (change.name || change.value || change.state) changes.push_back(change);
    }
    return changes;
}
