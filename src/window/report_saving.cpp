/*
 * Shows message boxes from UTF-8 text, and writes the finished report to a file, using such a box
 * to tell the user how it went.
 */
#include "window/report_saving.h"

#include <windows.h>

#include "check/scan_state.h"
#include "evaluation/report_file.h"
#include "platform/environment.h"
#include "platform/known_folders.h"
#include "platform/local_time.h"
#include "text/catalogue.h"
#include "text/format.h"
#include "text/utf8.h"

void showMessage(windowHandle owner, const std::string& text, const std::string& caption, uint32_t flags) {
    // Named locals keep both converted buffers alive until the box is closed. MessageBoxW runs its
    // own message loop, so the window can still repaint while the caller waits.
    const std::u16string wideText = toUtf16(text);
    const std::u16string wideCaption = toUtf16(caption);
    MessageBoxW(reinterpret_cast<HWND>(owner), reinterpret_cast<const wchar_t*>(wideText.c_str()),
                reinterpret_cast<const wchar_t*>(wideCaption.c_str()), flags);
}

void saveReport() {
    const std::string report = readFinishedCheck().report;
    if (report.empty()) return;

    // An unset USERPROFILE leaves the home empty: the file then goes to the Desktop known
    // folder, or else to the working directory.
    const reportFileOutcome outcome =
        writeReportFile(report, environmentValue("USERPROFILE"), currentLocalTime(), desktopKnownFolder);
    // A non-empty error text marks failure; the path is used only once this test has passed.
    if (!outcome.error.empty()) {
        showMessage(mainWindow, outcome.error, tr("error_title"), messageBoxError);
        return;
    }
    showMessage(mainWindow, format(tr("saved_message"), {outcome.path}), tr("saved_title"),
                messageBoxInformation);
}
