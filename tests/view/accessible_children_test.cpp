/*
 * Pins how a scan view becomes a flat list of accessible children, and what that list answers
 * about hits, navigation, focus, states and default actions. accessibleChildren builds the list
 * from the view, the picture size and the button places of the last paint; the hit test, the
 * lookups and the comparison then work on the list. Child numbers start at 1, so child n is
 * element n - 1, while childSelf means the client itself. Lists built from two views are compared
 * to find the children whose name, value or state has to be announced.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/language_scope.h"
#include "view/accessible_children.h"

namespace {

// Picture size behind the expected places; the close button, for one, ends at W - 34.
constexpr int32_t W = 1144;
constexpr int32_t H = 721;

// Makes a single button child, so that states and hits can be tested without building a view. The
// place may stay empty where no hit test is made.
accessibleChild button(buttonID id, bool available, pixelRect place = {}) {
    return {rolePushButton, "b", "", id, available, place};
}

// A child that is no button: it has the button ID 0, yet it counts as available, so availability
// alone must not let it take the focus.
accessibleChild panel(pixelRect place) {
    return {roleStaticText, "p", "v", 0, true, place};
}

} // namespace

TEST(accessibleChildren, buttonsSitWhereTheLastPaintPutThem) {
    const languageScope english(false);
    scanView view;
    view.hasReport = true;
    // Only save was painted (somewhere else); the others sit where a W x H picture puts them.
    const buttonRect painted[] = {{buttonSave, {10, 20, 30, 40}}};
    const std::vector<accessibleChild> children = accessibleChildren(view, W, H, painted);
    // Six cards, the progress, the result and three buttons. The buttons are therefore elements 8
    // to 10, which are children 9 to 11.
    ASSERT_EQ(children.size(), 11u);
    EXPECT_EQ(children[8].place.left, 34);
    EXPECT_EQ(children[9].place.left, 10);
    EXPECT_EQ(children[9].place.bottom, 40);
    EXPECT_TRUE(children[9].available);
    EXPECT_EQ(children[10].place.right, W - 34);
    // The lookup returns the child number, one more than the index. The ID 0 stands for no button
    // and gives the client.
    EXPECT_EQ(childOfButton(children, buttonClose), 11);
    EXPECT_EQ(childOfButton(children, 0), childSelf);
}

TEST(accessibleChildren, hitTestEdges) {
    const std::vector<accessibleChild> children = {panel({10, 10, 20, 20}),
                                                   button(buttonScan, true, {30, 10, 40, 20})};
    struct row {
        int32_t x, y;
        long child;
    };
    // Left and top edges belong to a rectangle, right and bottom edges do not: the panel spans 10
    // to 20, so 19 hits it and 20 misses. Points in the gap between the two children, or outside
    // both, belong to the client.
    const row rows[] = {
        {10, 10, 1}, {19, 19, 1}, {20, 10, childSelf}, {10, 20, childSelf}, {25, 15, childSelf},
        {30, 10, 2}, {39, 19, 2}, {40, 19, childSelf}, {-1, -1, childSelf},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.x << "," << r.y);
        EXPECT_EQ(childAt(children, r.x, r.y), r.child);
    }
}

TEST(accessibleChildren, navigation) {
    struct row {
        const char* what;
        // The target is a child number, 0 where nothing lies in that direction, or -1 where the
        // step is not answered here because it leads from the client to its neighbors.
        long direction, from, count, to;
    };
    const row rows[] = {
        {"first child of the client", navigateFirstChild, childSelf, 11, 1},
        {"last child of the client", navigateLastChild, childSelf, 11, 11},
        {"the client's other steps go to the standard object", navigateNext, childSelf, 11, -1},
        {"next child", navigateNext, 4, 11, 5},
        {"previous child", navigatePrevious, 4, 11, 3},
        {"past the last child", navigateNext, 11, 11, 0},
        {"before the first child", navigatePrevious, 1, 11, 0},
        {"a child has no children", navigateFirstChild, 3, 11, 0},
        {"no children at all", navigateFirstChild, childSelf, 0, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(navigationTarget(r.direction, r.from, r.count), r.to);
    }
}

TEST(accessibleChildren, statesAndFocus) {
    struct row {
        const char* what;
        accessibleChild child;
        buttonID focused;
        bool windowHasFocus;
        buttonID hovered;
        int32_t state;
    };
    const row rows[] = {
        {"a panel is read-only", panel({}), buttonScan, true, buttonScan, stateReadOnly},
        {"a disabled button is only unavailable", button(buttonSave, false), buttonSave, true, buttonSave,
         stateUnavailable},
        {"an enabled button is focusable", button(buttonScan, true), 0, true, 0, stateFocusable},
        {"focused while the window has the focus", button(buttonScan, true), buttonScan, true, 0,
         stateFocusable | stateFocused},
        {"not focused while another window has it", button(buttonScan, true), buttonScan, false, 0,
         stateFocusable},
        {"hot-tracked under the pointer", button(buttonClose, true), buttonScan, true, buttonClose,
         stateFocusable | stateHotTracked},
    };
    // A disabled button reports stateUnavailable alone, although both the focused and the hovered
    // ID name it. For an enabled button the flags are combined, and stateFocused needs the
    // matching ID as well as a window that has the focus.
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(childState(r.child, r.focused, r.windowHasFocus, r.hovered), r.state);
    }

    const std::vector<accessibleChild> children = {panel({}), button(buttonScan, true),
                                                   button(buttonSave, false)};
    EXPECT_EQ(focusedChild(children, buttonScan), 2);
    EXPECT_EQ(focusedChild(children, buttonSave), childSelf); // disabled since it took the focus
    // The panel in this list carries the ID 0 too and is available, so a plain comparison of IDs
    // would return child 1 here.
    EXPECT_EQ(focusedChild(children, 0), childSelf);
    EXPECT_TRUE(takesFocus(children[1]));
    EXPECT_FALSE(takesFocus(children[2]));
    EXPECT_FALSE(takesFocus(children[0]));
}

TEST(accessibleChildren, defaultActionOnlyForButtons) {
    // True selects German and false English. The second scope below takes over while this one is
    // still alive.
    const languageScope german(true);
    EXPECT_EQ(defaultActionOf(button(buttonScan, true)), "Drücken");
    EXPECT_EQ(defaultActionOf(panel({})), "");
    const languageScope english(false);
    // The action is named for a disabled button as well.
    EXPECT_EQ(defaultActionOf(button(buttonSave, false)), "Press");
}

TEST(accessibleChildren, changesBetweenAnnouncements) {
    const languageScope english(false);
    scanView before;
    scanView during;
    during.scanning = true;
    during.progress = 3;
    during.stage = "Reading the system";
    const std::vector<accessibleChild> was = accessibleChildren(before, W, H, {});
    EXPECT_TRUE(changesBetween(was, was).empty());

    const std::vector<childChange> changes = changesBetween(was, accessibleChildren(during, W, H, {}));
    // The cards' values, the progress's name and value, the result's value and the scan button's name.
    std::vector<long> named, valued, stated;
    for (const childChange& c : changes) {
        if (c.name) named.push_back(c.child);
        if (c.value) valued.push_back(c.child);
        if (c.state) stated.push_back(c.child);
    }
    EXPECT_EQ(named, (std::vector<long>{7, 9}));
    EXPECT_EQ(valued, (std::vector<long>{1, 2, 3, 4, 5, 6, 7, 8}));
    // The scan button still looks enabled while a check runs, and the save button is unavailable
    // in both views, so no state differs.
    EXPECT_TRUE(stated.empty());

    auto result = std::make_shared<HardwareResult>();
    result->Cards.assign(6, {"Label", "Value", "Detail", cardOK});
    scanView saved;
    saved.hasReport = true;
    saved.result = result;
    const std::vector<childChange> saveable = changesBetween(was, accessibleChildren(saved, W, H, {}));
    bool saveStateChanged = false;
    // Child 10 is the save button, which becomes available once there is a report.
    for (const childChange& c : saveable)
        if (c.child == 10) saveStateChanged = c.state;
    EXPECT_TRUE(saveStateChanged);
}

// After a successful check each use is one child between the result and the buttons: named by the
// use, valued by rating, estimate, what limits it and what would help, found where its row is drawn.
// Announcements compare the buttons with themselves although the rows moved them.
TEST(accessibleChildren, eachUseRowIsOneChild) {
    const languageScope english(false);
    auto result = std::make_shared<HardwareResult>();
    result->Cards.assign(6, {"Label", "Value", "Detail", cardOK});
    checkAnswer answer;
    // Every use starts with a rating, an estimate and a limit. Use 0 then loses its limit and use
    // 2 gains advice, so values of two, three and four lines are all covered.
    for (size_t i = 0; i < useCount; ++i) {
        answer.uses[i].name = "Use " + std::to_string(i);
        answer.uses[i].ratingText = "not recommended";
        answer.uses[i].state = cardCritical;
        answer.uses[i].estimateText = "about 3 min · processor";
        answer.uses[i].limitText = "needs 6 threads; this PC has 2";
    }
    answer.uses[0].ratingText = "suitable";
    answer.uses[0].limitText.clear();
    answer.uses[2].adviceText = "16 GB of memory, then about 4 min · processor";
    scanView done;
    done.hasReport = true;
    done.result = result;
    // The view gets a copy of the answer, so all changes to it have to be made before this line.
    done.answer = std::make_shared<const checkAnswer>(answer);
    const std::vector<accessibleChild> children = accessibleChildren(done, W, H, {});
    // The eleven usual children and four use rows. The rows are children 9 to 12 and push the
    // buttons to 13 to 15.
    ASSERT_EQ(children.size(), 15u);
    EXPECT_EQ(children[8].name, "Use 0");
    EXPECT_EQ(children[8].value, "suitable\nabout 3 min · processor");
    EXPECT_EQ(children[10].value,
              "not recommended\nabout 3 min · processor\nLimited by: needs 6 threads; this PC "
              "has 2\nWould help: 16 GB of memory, then about 4 min · processor");
    EXPECT_EQ(children[11].name, "Use 3");
    EXPECT_EQ(children[11].value,
              "not recommended\nabout 3 min · processor\nLimited by: needs 6 threads; this PC has 2");
    for (long child = 9; child <= 12; ++child) {
        const pixelRect place = children[size_t(child - 1)].place;
        EXPECT_EQ(children[size_t(child - 1)].role, roleStaticText);
        // The point lies a little inside the row. The row is drawn within the result panel, child
        // 8, so the hit test has to prefer the row to the panel around it.
        EXPECT_EQ(childAt(children, place.left + 30, place.top + 9), child);
    }
    // A point of the result panel outside the rows is the panel.
    EXPECT_EQ(childAt(children, W - 60, 560), 8);
    EXPECT_EQ(childOfButton(children, buttonScan), 13);

    scanView during;
    during.scanning = true;
    during.stage = "Evaluating";
    // The old list has 11 children and the new one 15. The buttons are matched with their former
    // selves, 9 to 11 with 13 to 15, and a change carries the number from the new list. Matching
    // by position would compare the scan button with a use row.
    for (const childChange& c : changesBetween(accessibleChildren(during, W, H, {}), children)) {
        SCOPED_TRACE(c.child);
        EXPECT_TRUE(c.child <= 8 || c.child >= 13) << "a new row is not a changed child";
        if (c.child == 13) {
            EXPECT_TRUE(c.name); // "Check in progress …" -> "Check hardware now"
        }
        if (c.child == 14) {
            EXPECT_TRUE(c.state); // save is enabled now
        }
    }
    const std::vector<childChange> back = changesBetween(children, accessibleChildren(during, W, H, {}));
    ASSERT_FALSE(back.empty());
    // In the other direction the list shrinks. The numbers again belong to the new list, so the
    // last change cannot lie beyond child 11, the close button.
    EXPECT_LE(back.back().child, 11);
}
