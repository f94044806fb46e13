// End-to-end: what Windows and the desktop take from the product besides its window's picture:
// the version record that Properties -> Details shows, read through the version API, and the
// window's icon as the X server receives it from Wine; and the note the check adds on battery
// power, with a fake power supply.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <sstream>
#include <vector>

#include "e2e_fixture.h"
#include "evaluation/report.h"
#include "platform/power_status.h"
#include "support/clipboard_text.h"
#include "x_keyboard.h"

namespace {

// One icon's pixels as _NET_WM_ICON carries them: ARGB, top row first.
using iconPixels = std::vector<uint32_t>;

// The 32-bit bitmap entries of an .ico file by size (BGRA rows bottom-up become ARGB rows top
// down); PNG entries are left out.
std::map<int, iconPixels> bitmapEntries(const std::string& ico) {
    std::map<int, iconPixels> entries;
    const auto u8 = [&](size_t at) { return uint32_t(static_cast<uint8_t>(ico.at(at))); };
    const auto u16 = [&](size_t at) { return u8(at) | u8(at + 1) << 8; };
    const auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    for (uint32_t i = 0; i < u16(4); ++i) {
        const size_t entry = 6 + 16 * i;
        const int size = u8(entry) == 0 ? 256 : int(u8(entry));
        const size_t offset = u32(entry + 12);
        if (ico.compare(offset, 4, "\x89PNG") == 0) continue;
        const size_t pixels = offset + u32(offset); // after the BITMAPINFOHEADER
        iconPixels argb;
        for (int y = size - 1; y >= 0; --y)
            for (int x = 0; x < size; ++x) {
                const size_t at = pixels + (size_t(y) * size + x) * 4;
                argb.push_back(u8(at + 3) << 24 | u8(at + 2) << 16 | u8(at + 1) << 8 | u8(at));
            }
        entries[size] = argb;
    }
    return entries;
}

// "_NET_WM_ICON = 16, 16, 4278190080, ..." (width, height, pixels, and again for each icon).
std::map<int, iconPixels> netWmIcons(const std::string& xprop) {
    std::map<int, iconPixels> icons;
    const size_t equals = xprop.find('=');
    if (equals == std::string::npos) return icons;
    std::string numbers = xprop.substr(equals + 1);
    for (char& c : numbers)
        if (c == ',') c = ' ';
    std::istringstream in(numbers);
    uint64_t width = 0, height = 0;
    while (in >> width >> height) {
        iconPixels pixels(width * height);
        for (uint32_t& p : pixels) {
            uint64_t value = 0;
            in >> value;
            p = uint32_t(value);
        }
        if (!in) break;
        icons[int(width)] = pixels;
    }
    return icons;
}

} // namespace

class e2eDesktop : public e2eTest {};

TEST_F(e2eDesktop, versionRecordReadsBackThroughTheVersionApi) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(productExe.c_str(), &ignored);
    ASSERT_GT(size, 0u) << "no version record (error " << GetLastError() << ")";
    std::vector<char> record(size);
    ASSERT_TRUE(GetFileVersionInfoW(productExe.c_str(), 0, size, record.data()));

    const auto query = [&](const std::wstring& path, UINT& length) -> void* {
        void* value = nullptr;
        length = 0;
        return VerQueryValueW(record.data(), path.c_str(), &value, &length) ? value : nullptr;
    };

    UINT length = 0;
    const auto* translation = static_cast<const WORD*>(query(L"\\VarFileInfo\\Translation", length));
    ASSERT_NE(translation, nullptr);
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(translation[0], 0x0000) << "language neutral";
    EXPECT_EQ(translation[1], 1200) << "Unicode";

    const char* version = "1.0.0";
    const struct {
        const wchar_t* key;
        std::string value;
    } strings[] = {
        {L"CompanyName", "Tonvelo"},
        {L"FileDescription", "Tonvelo Pro \xE2\x80\x93 Hardware-Test"},
        {L"FileVersion", version},
        {L"InternalName", "TonveloProHardwareTest.exe"},
        {L"LegalCopyright", "\xC2\xA9 Tonvelo"},
        {L"OriginalFilename", "TonveloProHardwareTest.exe"},
        {L"ProductName", "Tonvelo Pro"},
        {L"ProductVersion", version},
    };
    for (const auto& s : strings) {
        SCOPED_TRACE(utf8(s.key));
        const auto* text =
            static_cast<const wchar_t*>(query(std::wstring(L"\\StringFileInfo\\000004b0\\") + s.key, length));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(utf8(std::wstring(text)), s.value);
    }

    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(query(L"\\", length));
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u) << "1.0";
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00000000u) << "0.0";
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0x00000000u);
    EXPECT_EQ(fixed->dwFileType, DWORD(VFT_APP));
}

TEST_F(e2eDesktop, windowIconsReachTheXServerAsTheIconFileHoldsThem) {
    const std::map<int, iconPixels> expected =
        bitmapEntries(readBytes(windowsPathOfUnixPath(TONVELO_E2E_ICON)));
    ASSERT_EQ(expected.count(32), 1u);
    ASSERT_EQ(expected.count(16), 1u);

    ASSERT_NO_FATAL_FAILURE(start());
    // "32c" makes xprop print the numbers instead of drawing the icons in characters.
    std::string output, error;
    ASSERT_TRUE(runUnixShell("xprop -id $(xdotool search --name 'Tonvelo Pro .* Hardware-Test' | head -n1) "
                             "-f _NET_WM_ICON 32c _NET_WM_ICON",
                             output, error))
        << error;
    const std::map<int, iconPixels> icons = netWmIcons(output);
    for (int size : {32, 16}) {
        SCOPED_TRACE(size);
        ASSERT_EQ(icons.count(size), 1u) << output.substr(0, 200);
        EXPECT_TRUE(icons.at(size) == expected.at(size)) << "the window's icon differs from logo.ico's entry";
    }
}

// Run by power_supply.sh with a fake /sys/class/power_supply that this program and the product
// share: TONVELO_E2E_POWER says which ("battery" or "mains").
class e2eBattery : public e2eTest {};

TEST_F(e2eBattery, theNoteAppearsOnBatteryPowerOnly) {
    if (const std::string why = environmentValue("TONVELO_E2E_POWER_SKIP"); !why.empty()) GTEST_SKIP() << why;
    const std::string power = environmentValue("TONVELO_E2E_POWER");
    if (power.empty()) GTEST_SKIP() << "runs only with a fake power supply (power_supply.sh)";
    const bool battery = power == "battery";
    ASSERT_EQ(runsOnBatteryPower(currentPowerStatus()), battery) << "Wine did not take the fake power supply";

    ASSERT_NO_FATAL_FAILURE(start());
    press(scanButtonCentre);
    ASSERT_TRUE(finishedCheckShown());

    // The report's notes end with the battery note.
    const savedReportBox saved = saveExpectingBoxFor(home / "Desktop");
    const std::string report = readBytes(utf16(saved.path));
    const std::vector<std::string> lines = reportLines(report);
    const std::string noteLine = "- " + tr("note_battery");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), noteLine), battery ? 1 : 0) << report;

    // The window: the pipeline in this process reads the same power supply, so its record holds
    // the note too, and the summary's main note is the first note either way.
    measuredValues measured;
    ASSERT_TRUE(parseMeasured(report, measured)) << report;
    const auto record = expectedRecord(document, measured);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->OnBattery, battery);
    EXPECT_EQ(report, buildReportAt(*record, measured.created));
    std::vector<RECT> holes;
    if (std::lround(measured.memory * 100) % 10 == 5)
        holes.push_back(cardDetailRect(captureClient(window), 2));
    EXPECT_TRUE(shows({false, 100, tr("finished"), "", report, record}, wholeClient, "finished", holes));
    press(closeButtonCentre);
    EXPECT_EQ(exitStatus(), "0");

    // The JSON record of a check without a window.
    productProcess unattended;
    productOptions options = standinRunOptions(root, home, temp);
    options.arguments = L"/json \"" + (root / "record.json").wstring() + L"\"";
    std::string error;
    ASSERT_TRUE(startProduct(unattended, productExe, options, error)) << error;
    // The exit status of a successful check is its level.
    ASSERT_EQ(waitForExit(unattended, 120000), std::optional<DWORD>(DWORD(record->Level)));
    const nlohmann::json notes = nlohmann::json::parse(readBytes(root / "record.json"))["notes"];
    ASSERT_TRUE(notes.is_array());
    const bool noted =
        !notes.empty() && notes.back()["key"] == "note_battery" && notes.back()["text"] == tr("note_battery");
    EXPECT_EQ(noted, battery) << notes.dump();
}

namespace {

// The clipboard's text as X clients get it from Wine (UTF-8, CR LF as LF), read while Wine runs:
// once the last Wine process has ended the clipboard is gone.
std::string xClipboard() {
    std::string output, error;
    if (!runUnixShell("xclip -o -selection clipboard -t UTF8_STRING", output, error))
        return "(xclip: " + error + ")";
    return output;
}

std::string withLineFeeds(std::string text) {
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
        text.erase(at, 1);
    return text;
}

// Waits until the X clipboard holds the text (Wine hands it over asynchronously), as long as a
// busy machine may need.
std::string waitForXClipboard(const std::string& expected) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(busyMachineWaitMs);
    std::string seen = xClipboard();
    while (seen != expected && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        seen = xClipboard();
    }
    return seen;
}

} // namespace

// Run in English and, with a German UI language, in German (TONVELO_E2E_MODE=german).
class e2eClipboard : public e2eTest {};

TEST_F(e2eClipboard, ctrlCAndTheSystemMenuCopyTheSavedReport) {
    ASSERT_NO_FATAL_FAILURE(start());
    const std::string before = "held before the check";
    ASSERT_NO_FATAL_FAILURE(putOnClipboard(L"held before the check"));
    ASSERT_EQ(waitForXClipboard(before), before);

    // Before a check Ctrl+C and the menu command do nothing.
    std::string error;
    ASSERT_TRUE(typeKeysInWindow(window, {1, 1}, "ctrl+c", error)) << error;
    PostMessageW(window, WM_SYSCOMMAND, copyReportCommand, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(xClipboard(), before);

    press(scanButtonCentre);
    ASSERT_TRUE(finishedCheckShown());
    ASSERT_NE(saveAndCloseBox().box, nullptr) << "saving brought no message box";
    std::string report;
    for (const e2e_fs::directory_entry& entry : e2e_fs::directory_iterator(home / "Desktop"))
        report = readBytes(entry.path());
    ASSERT_FALSE(report.empty()) << "no report on the desktop";
    EXPECT_EQ(reportLines(report).at(0), "TONVELO PRO \xE2\x80\x93 " + tr("report_title"));

    ASSERT_TRUE(typeKeysInWindow(window, {1, 1}, "ctrl+c", error)) << error;
    EXPECT_EQ(waitForXClipboard(withLineFeeds(report)), withLineFeeds(report));

    ASSERT_NO_FATAL_FAILURE(putOnClipboard(L"held before the menu"));
    ASSERT_EQ(waitForXClipboard("held before the menu"), "held before the menu");
    PostMessageW(window, WM_SYSCOMMAND, copyReportCommand, 0);
    EXPECT_EQ(waitForXClipboard(withLineFeeds(report)), withLineFeeds(report));
}
