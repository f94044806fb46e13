/*
 * Checks how the window answers requests for an accessible object: requests for other object ids
 * are refused, and the one for the client area yields a value that is turned back into an
 * IAccessible and questioned. Without oleacc.dll the client request must be refused as well.
 */
#include <gtest/gtest.h>

#include "test_window.h"

#include <oleacc.h>

#include <cstdlib>

#include "window/accessible_window.h"

using accessibleWindowTest = windowTest;

// Runs twice: as it is, and with oleacc.dll unavailable (ctest entry
// window_tests_without_oleacc, which sets TONVELO_WITHOUT_OLEACC).
TEST_F(accessibleWindowTest, onlyTheClientIsAnsweredAndOnlyWithOleacc) {
    const bool withoutOleacc = std::getenv("TONVELO_WITHOUT_OLEACC") != nullptr;
    if (withoutOleacc) {
        // Makes sure that the second run really tests the missing library; if the DLL still
        // loaded, the run would prove nothing.
        ASSERT_EQ(LoadLibraryW(L"oleacc.dll"), nullptr) << "oleacc.dll can still be loaded";
    }
    LRESULT answer = 0;
    for (LONG other : {OBJID_WINDOW, OBJID_CARET, OBJID_VSCROLL, LONG(-25) /* UI Automation's root */}) {
        EXPECT_FALSE(answerGetObject(window, 0, LPARAM(DWORD(other)), answer)) << other;
    }
    const bool answered = answerGetObject(window, 0, LPARAM(DWORD(OBJID_CLIENT)), answer);
    EXPECT_EQ(answered, !withoutOleacc);
    if (!answered) return;

    // The reference in the answer, taken back as a client in this process would.
    HMODULE oleacc = LoadLibraryW(L"oleacc.dll");
    ASSERT_NE(oleacc, nullptr);
    using objectFromLresultFunction = HRESULT(WINAPI*)(LRESULT, REFIID, WPARAM, void**);
    const auto objectFromLresult = reinterpret_cast<objectFromLresultFunction>(
        reinterpret_cast<void*>(GetProcAddress(oleacc, "ObjectFromLresult")));
    ASSERT_NE(objectFromLresult, nullptr);
    IAccessible* object = nullptr;
    // The answer may be redeemed just once, and the pointer obtained here is a reference that this
    // test owns and must release.
    ASSERT_EQ(objectFromLresult(answer, __uuidof(IAccessible), 0, reinterpret_cast<void**>(&object)), S_OK);
    long count = 0;
    EXPECT_EQ(object->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 11);
    VARIANT close;
    close.vt = VT_I4;
    // Child ids start at 1, so 11 is the last child, the close button.
    close.lVal = 11;
    VARIANT role;
    EXPECT_EQ(object->get_accRole(close, &role), S_OK);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_PUSHBUTTON);
    // The object goes before the library, so that no call on it can follow the unloading.
    object->Release();
    FreeLibrary(oleacc);
}
