/*
 * Checks that the labels, looks, presses and places of the three buttons follow from the scan view
 * and the picture size. Small views of a running, a succeeded and a failed check are put through
 * the button table and the keyboard rule. Looking enabled and acting on a press are separate
 * answers, because the scan button keeps its enabled look while a check runs but must not start a
 * second one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/language_scope.h"
#include "view/buttons.h"
#include "view/keyboard.h"

namespace {

scanView running() {
    scanView view;
    view.scanning = true;
    view.progress = 40;
    return view;
}

scanView succeeded() {
    scanView view;
    view.progress = 100;
    view.result = std::make_shared<HardwareResult>();
    view.hasReport = true;
    return view;
}

// The progress is 100 here as after a success, so it cannot tell the two apart; the missing report
// and the error text do.
scanView failed() {
    scanView view;
    view.progress = 100;
    view.errorText = "boom";
    return view;
}

} // namespace

TEST(buttonTable, facesAndPressesFollowTheCheck) {
    const languageScope english(false);
    struct expected {
        std::string label;
        bool enabled;
        bool acts;
    };
    struct row {
        const char* what;
        scanView view;
        std::vector<expected> buttons; // scan, save, close
    };
    const row rows[] = {
        {"before any check",
         {},
         {{"Check hardware now", true, true}, {"Save report", false, false}, {"Close", true, true}}},
        {"while a check runs the scan button looks enabled but starts nothing",
         running(),
         {{"Check in progress …", true, false}, {"Save report", false, false}, {"Close", true, true}}},
        {"after a successful check the report can be saved",
         succeeded(),
         {{"Check hardware now", true, true}, {"Save report", true, true}, {"Close", true, true}}},
        {"after a failed check there is nothing to save",
         failed(),
         {{"Check hardware now", true, true}, {"Save report", false, false}, {"Close", true, true}}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        const std::vector<buttonFace> faces = buttonFacesFor(r.view);
        ASSERT_EQ(faces.size(), r.buttons.size());
        const buttonID ids[] = {buttonScan, buttonSave, buttonClose};
        for (size_t i = 0; i < faces.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(faces[i].id, ids[i]);
            EXPECT_EQ(faces[i].label, r.buttons[i].label);
            EXPECT_EQ(faces[i].enabled, r.buttons[i].enabled);
            EXPECT_EQ(faces[i].primary, ids[i] == buttonScan);
            EXPECT_EQ(buttonEnabled(ids[i], r.view), r.buttons[i].enabled);
            EXPECT_EQ(buttonActs(ids[i], r.view), r.buttons[i].acts);
        }
        // Neither 0 nor 7 is a button of the table. Such an ID must get a plain false.
        EXPECT_FALSE(buttonActs(0, r.view));
        EXPECT_FALSE(buttonEnabled(7, r.view));
    }
}

TEST(buttonTable, placesInThePicture) {
    struct row {
        int32_t W, H;
        buttonID id;
        pixelRect place;
    };
    // The close button keeps its distance from the right and bottom edges. For a width of 1144 it
    // ends at 1144 - 34 = 1110, for 1728 at 1694, and it is 140 wide in both; its bottom is the
    // height less 24.
    const row rows[] = {
        {1144, 721, buttonScan, {34, 651, 300, 697}},
        {1144, 721, buttonSave, {314, 651, 530, 697}},
        {1144, 721, buttonClose, {970, 651, 1110, 697}},
        {1728, 1082, buttonClose, {1554, 1012, 1694, 1058}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.id);
        const buttonRow* table = buttonRowOf(r.id);
        // Must be an ASSERT, as the row is dereferenced next.
        ASSERT_NE(table, nullptr);
        const pixelRect p = buttonPlace(*table, r.W, r.H);
        EXPECT_EQ(p.left, r.place.left);
        EXPECT_EQ(p.top, r.place.top);
        EXPECT_EQ(p.right, r.place.right);
        EXPECT_EQ(p.bottom, r.place.bottom);
    }
    EXPECT_EQ(buttonRowOf(0), nullptr);
}

TEST(buttonTable, tabSkipsTheSaveButtonUntilAReportExists) {
    const enabledFlags before = enabledButtons(failed());
    EXPECT_EQ(keyOutcomeFor(focusKey::tab, false, buttonScan, before.all()).focus, buttonClose);
    const enabledFlags after = enabledButtons(succeeded());
    EXPECT_EQ(keyOutcomeFor(focusKey::tab, false, buttonScan, after.all()).focus, buttonSave);
    // The save button may hold the focus while it is disabled; Enter then presses nothing, which
    // is 0.
    EXPECT_EQ(keyOutcomeFor(focusKey::enter, false, buttonSave, before.all()).press, 0);
}
