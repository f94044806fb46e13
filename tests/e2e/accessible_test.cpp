// End-to-end: a screen reader's view of the real product. This test program is the client in
// another process, as an assistive technology is: it reads the window's accessible tree through
// AccessibleObjectFromWindow (names, roles, states, values, locations), follows the events the
// window raises, and presses the scan button through its default action.
#include <gtest/gtest.h>

#include <oleacc.h>

#include <functional>
#include <vector>

#include "e2e_fixture.h"
#include "evaluation/cards.h"
#include "evaluation/use_rows.h"
#include "view/panel_content.h"
#include "x_keyboard.h"

namespace {

// Reads the product window's accessible tree through one IAccessible pointer and checks that
// changes are also announced as events. The fixture's helpers turn each COM call into a plain
// string, number or rectangle, with a distinct value for failure, so the test can compare results
// directly. Events take a second path: the hook calls recordEvent, which appends to the shared
// eventsSeen list, and eventSeen searches that list. The hook must be set before the action whose
// events are wanted, and this thread must pump messages for them to arrive.
struct winEvent {
    DWORD event;
    LONG object;
    LONG child;
};
std::vector<winEvent> eventsSeen;

// A hook callback gets no user pointer, which is why the list is a global. Nothing is filtered
// here; eventSeen picks out the client object's events.
void CALLBACK recordEvent(HWINEVENTHOOK, DWORD event, HWND, LONG object, LONG child, DWORD, DWORD) {
    eventsSeen.push_back({event, object, child});
}

VARIANT childVariant(long child) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = child;
    return v;
}

// Runs this thread's messages (the events arrive through them) until done() or the timeout.
bool pumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // timeout of 0.
    while (!done()) {
        if (GetTickCount64() >= end) return false;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        // Sleeps until a message arrives, but at most 20 ms, because done() may poll the product's
        // state and turn true without any message reaching this thread.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return true;
}

// Searches everything recorded since the hook was set and removes nothing, so a match shows that
// the event came at some time, not that it came after the latest step.
bool eventSeen(DWORD event, LONG child) {
    for (const winEvent& e : eventsSeen)
        if (e.event == event && e.object == OBJID_CLIENT && e.child == child) return true;
    return false;
}

} // namespace

class e2eAccessible : public e2eTest {
  protected:
    void SetUp() override {
        e2eTest::SetUp();
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        // Reached only when COM started, since the assertion above returns on failure. TearDown
        // still runs then and must not call CoUninitialize without a matching start.
        comStarted = true;
    }
    // The order matters: the hook goes before the list is cleared, so no late event lands in the
    // next test's list, and the interface is released while COM is still running.
    void TearDown() override {
        if (hook != nullptr) UnhookWinEvent(hook);
        if (object != nullptr) object->Release();
        if (comStarted) CoUninitialize();
        eventsSeen.clear();
        e2eTest::TearDown();
    }

    // The fixture owns the reference received here; TearDown releases it.
    void openObject() {
        ASSERT_EQ(AccessibleObjectFromWindow(window, OBJID_CLIENT, __uuidof(IAccessible),
                                             reinterpret_cast<void**>(&object)),
                  S_OK);
        ASSERT_NE(object, nullptr);
    }

    // Takes the getter as a member pointer, so name, value and default action share the BSTR
    // handling. A null string from a successful call becomes "", while a failed call gives
    // "<failed>", which keeps an empty value apart from an error.
    std::wstring text(HRESULT (IAccessible::*get)(VARIANT, BSTR*), long child) {
        BSTR value = nullptr;
        const HRESULT result = (object->*get)(childVariant(child), &value);
        std::wstring copy = value != nullptr ? std::wstring(value, SysStringLen(value)) : L"";
        SysFreeString(value);
        return SUCCEEDED(result) ? copy : L"<failed>";
    }
    std::string name(long child) { return utf8(text(&IAccessible::get_accName, child)); }
    std::string value(long child) { return utf8(text(&IAccessible::get_accValue, child)); }
    // Gives -1 when the call fails or the answer is not a VT_I4, as for a child id that does not
    // exist.
    long number(HRESULT (IAccessible::*get)(VARIANT, VARIANT*), long child) {
        VARIANT result;
        VariantInit(&result);
        if (FAILED((object->*get)(childVariant(child), &result)) || result.vt != VT_I4) return -1;
        return result.lVal;
    }
    long role(long child) { return number(&IAccessible::get_accRole, child); }
    long state(long child) { return number(&IAccessible::get_accState, child); }
    // accLocation reports a width and a height; they become right and bottom edges here so that
    // EqualRect can compare the result with onScreen's.
    RECT location(long child) {
        long x = 0, y = 0, w = 0, h = 0;
        EXPECT_EQ(object->accLocation(&x, &y, &w, &h, childVariant(child)), S_OK) << child;
        return {x, y, x + w, y + h};
    }
    RECT onScreen(const pixelRect& r) {
        POINT origin{0, 0};
        ClientToScreen(window, &origin);
        return {origin.x + r.left, origin.y + r.top, origin.x + r.right, origin.y + r.bottom};
    }
    // accHitTest expects screen coordinates, so the client point is converted first. The result is
    // a child id, CHILDID_SELF (0) for the client's bare background, or -1 when there is no such
    // answer.
    long hit(POINT inClient) {
        ClientToScreen(window, &inClient);
        VARIANT result;
        VariantInit(&result);
        if (FAILED(object->accHitTest(inClient.x, inClient.y, &result)) || result.vt != VT_I4) return -1;
        return result.lVal;
    }

    IAccessible* object = nullptr;
    HWINEVENTHOOK hook = nullptr;
    bool comStarted = false;
};

TEST_F(e2eAccessible, aScreenReaderReadsTheWindowAndPressesScan) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(openObject());

    // The client itself answers through Windows' standard object.
    EXPECT_EQ(role(CHILDID_SELF), ROLE_SYSTEM_CLIENT);
    EXPECT_EQ(name(CHILDID_SELF), "Tonvelo Pro \xE2\x80\x93 Hardware-Test");
    long count = 0;
    ASSERT_EQ(object->get_accChildCount(&count), S_OK);
    ASSERT_EQ(count, 11);

    // Every child as the window shows it before any check.
    struct child {
        long role;
        std::string name;
        std::string value;
        long state;
        pixelRect where;
    };
    // Kept in child id order, with id n at index n - 1: six cards (1 to 6), the progress panel
    // (7), the summary (8), then scan, save and close (9 to 11).
    std::vector<child> expected;
    const std::vector<ResultCard> placeholders = defaultCards();
    for (size_t i = 0; i < placeholders.size(); ++i)
        expected.push_back({ROLE_SYSTEM_STATICTEXT, placeholders[i].Label,
                            placeholders[i].Value + "\n" + placeholders[i].Detail, STATE_SYSTEM_READONLY,
                            cardRect(W, i)});
    expected.push_back({ROLE_SYSTEM_PROGRESSBAR, "Ready. Start the automatic hardware check.", "0 %",
                        STATE_SYSTEM_READONLY, progressPanelRect(W)});
    expected.push_back({ROLE_SYSTEM_STATICTEXT, "OVERALL RESULT",
                        tr("summary_initial") + "\nNot checked\n" + tr("summary_initial_detail"),
                        STATE_SYSTEM_READONLY, summaryPanelRect(W, H)});
    expected.push_back({ROLE_SYSTEM_PUSHBUTTON,
                        "Check hardware now",
                        "",
                        STATE_SYSTEM_FOCUSABLE,
                        {34, H - 70, 300, H - 24}});
    expected.push_back(
        {ROLE_SYSTEM_PUSHBUTTON, "Save report", "", STATE_SYSTEM_UNAVAILABLE, {314, H - 70, 530, H - 24}});
    expected.push_back(
        {ROLE_SYSTEM_PUSHBUTTON, "Close", "", STATE_SYSTEM_FOCUSABLE, {W - 174, H - 70, W - 34, H - 24}});
    for (long id = 1; id <= count; ++id) {
        const child& e = expected[size_t(id - 1)];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(role(id), e.role);
        EXPECT_EQ(name(id), e.name);
        EXPECT_EQ(value(id), e.value);
        // The pointer may happen to rest on a button, so hot tracking is left out of the
        // comparison.
        EXPECT_EQ(state(id) & ~STATE_SYSTEM_HOTTRACKED, e.state);
        const RECT at = location(id), want = onScreen(e.where);
        EXPECT_TRUE(EqualRect(&at, &want)) << at.left << "," << at.top << " " << at.right << "," << at.bottom;
        IDispatch* element = nullptr;
        EXPECT_EQ(object->get_accChild(childVariant(id), &element), S_FALSE) << "a simple element";
        EXPECT_EQ(element, nullptr);
        const std::string action = utf8(text(&IAccessible::get_accDefaultAction, id));
        EXPECT_EQ(action, e.role == ROLE_SYSTEM_PUSHBUTTON ? "Press" : "");
    }
    EXPECT_EQ(name(12), "<failed>") << "no twelfth child";
    EXPECT_EQ(object->accDoDefaultAction(childVariant(1)), DISP_E_MEMBERNOTFOUND) << "a card has no action";

    // Hit tests at screen points, and navigation through the children.
    EXPECT_EQ(hit({W - 104, H - 47}), 11);
    EXPECT_EQ(hit({400, 200}), 2);
    // Left of the first button and below the button row, so only the client itself is there.
    EXPECT_EQ(hit({5, H - 5}), CHILDID_SELF);
    VARIANT next;
    VariantInit(&next);
    ASSERT_EQ(object->accNavigate(NAVDIR_FIRSTCHILD, childVariant(CHILDID_SELF), &next), S_OK);
    EXPECT_EQ(next.lVal, 1);
    ASSERT_EQ(object->accNavigate(NAVDIR_NEXT, childVariant(8), &next), S_OK);
    EXPECT_EQ(next.lVal, 9);
    EXPECT_EQ(object->accNavigate(NAVDIR_NEXT, childVariant(11), &next), S_FALSE);

    // The keyboard focus, followed by a focus event.
    hook = SetWinEventHook(EVENT_OBJECT_REORDER, EVENT_OBJECT_VALUECHANGE, nullptr, recordEvent,
                           product->info.dwProcessId, 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    std::string error;
    ASSERT_TRUE(typeKeysInWindow(window, {1, 1}, "Tab", error)) << error;
    EXPECT_TRUE(pumpUntil([] { return eventSeen(EVENT_OBJECT_FOCUS, 9); }, busyMachineWaitMs))
        << "no focus event";
    VARIANT focus;
    VariantInit(&focus);
    ASSERT_EQ(object->get_accFocus(&focus), S_OK);
    EXPECT_EQ(focus.vt, VT_I4);
    EXPECT_EQ(focus.lVal, 9);
    EXPECT_EQ(state(9) & (STATE_SYSTEM_FOCUSED | STATE_SYSTEM_FOCUSABLE),
              STATE_SYSTEM_FOCUSED | STATE_SYSTEM_FOCUSABLE);

    // The scan button's default action starts a check; its end is announced. The four uses then
    // follow the result as children 9 to 12, and the buttons move to 13 to 15.
    ASSERT_EQ(object->accDoDefaultAction(childVariant(9)), S_OK);
    // Until the uses are inserted there is no child 14 and state() gives -1, so this cannot
    // succeed early on the old numbering.
    EXPECT_TRUE(pumpUntil([&] { return state(14) == STATE_SYSTEM_FOCUSABLE; }, busyMachineWaitMs))
        << "save never became available";
    EXPECT_EQ(powerShellRuns(), 1);
    // The state was read directly, so its event may still be on the way and needs a wait of its
    // own.
    EXPECT_TRUE(pumpUntil([] { return eventSeen(EVENT_OBJECT_STATECHANGE, 14); }, busyMachineWaitMs))
        << "the save button's change was not announced";
    EXPECT_TRUE(eventSeen(EVENT_OBJECT_REORDER, CHILDID_SELF)) << "the new children were not announced";
    ASSERT_EQ(object->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 15);
    for (long use = 0; use < 4; ++use) {
        SCOPED_TRACE(use);
        EXPECT_EQ(role(9 + use), ROLE_SYSTEM_STATICTEXT);
        EXPECT_EQ(name(9 + use), useName(useKind(use)));
        EXPECT_NE(value(9 + use).find('\n'), std::string::npos) << value(9 + use); // rating, estimate
        const pixelRect row = useRowPlacesOf(W, size_t(use)).row;
        EXPECT_EQ(hit({row.left + 30, row.top + 9}), 9 + use);
    }
    // The label reads as it did at the start, so only the recorded event shows that it changed in
    // between.
    EXPECT_EQ(name(13), "Check hardware now");
    EXPECT_TRUE(eventSeen(EVENT_OBJECT_NAMECHANGE, 13)) << "the scan label's change was not announced";
    EXPECT_TRUE(eventSeen(EVENT_OBJECT_NAMECHANGE, 7)) << "the status line's change was not announced";
    EXPECT_TRUE(eventSeen(EVENT_OBJECT_VALUECHANGE, 1)) << "the first card's change was not announced";
    EXPECT_TRUE(eventSeen(EVENT_OBJECT_VALUECHANGE, 8)) << "the result's change was not announced";
    EXPECT_EQ(name(7), "Hardware check completed.");
    EXPECT_EQ(value(7), "100 %");
    EXPECT_NE(value(1), expected[0].value);
    EXPECT_NE(value(8), expected[7].value);

    // Close was child 11 before the four uses came in ahead of the buttons.
    ASSERT_EQ(object->accDoDefaultAction(childVariant(15)), S_OK);
    EXPECT_EQ(exitStatus(), "0");
}
