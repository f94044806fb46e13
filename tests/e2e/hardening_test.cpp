// End-to-end: the real product where someone means it harm or a helper misbehaves. DLLs
// planted beside the program, a powershell.exe planted in the folder it starts in, and helper
// programs that never end while the user closes the window.
#include <gtest/gtest.h>

#include <windows.h>

#include <tlhelp32.h>

#include <cwchar>
#include <filesystem>
#include <string>

#include "e2e_fixture.h"
#include "render/logo.h"
#include "text/catalogue.h"
#include "text/utf8.h"

namespace fs = std::filesystem;

namespace {

// The names under which the DLL is planted: GDI+ itself and DLLs that load later on behalf of
// GDI+ and of the window. Not version.dll: Wine's own user32.dll imports it, so under Wine it
// loads with user32 before any code of the program runs, and no program can keep a planted
// copy out (Wine 8 ignores DependentLoadFlags as well); Windows' user32.dll is a known DLL
// that does not import it.
const wchar_t* const plantedNames[] = {L"gdiplus.dll", L"windowscodecs.dll", L"uxtheme.dll", L"propsys.dll"};

// The file names in a folder, blank-separated.
std::string namesIn(const fs::path& folder) {
    std::string names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (!names.empty()) names += ' ';
        names += utf8(entry.path().filename().wstring());
    }
    return names;
}

struct ownedHandle {
    HANDLE handle = nullptr;
    ownedHandle() = default;
    ownedHandle(const ownedHandle&) = delete;
    ownedHandle& operator=(const ownedHandle&) = delete;
    ~ownedHandle() {
        if (handle != nullptr) CloseHandle(handle);
    }
};

// The product's child process running the named program, opened for waiting on; stays null
// when none appears in time.
void waitForChild(const productProcess& product, const wchar_t* program, DWORD timeoutMs,
                  ownedHandle& child) {
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    do {
        DWORD found = 0;
        HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
        if (snapshot != INVALID_HANDLE_VALUE) {
            PROCESSENTRY32W entry{};
            entry.dwSize = sizeof entry;
            for (BOOL more = Process32FirstW(snapshot, &entry); more && found == 0;
                 more = Process32NextW(snapshot, &entry)) {
                if (entry.th32ParentProcessID == product.info.dwProcessId &&
                    _wcsicmp(entry.szExeFile, program) == 0)
                    found = entry.th32ProcessID;
            }
            CloseHandle(snapshot);
        }
        if (found != 0) {
            child.handle = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, found);
            return;
        }
        Sleep(20);
    } while (GetTickCount64() < end);
}

// The inventory document with an NVIDIA adapter in place of the AMD one, so that the check
// goes on to nvidia-smi.
std::string withNvidiaAdapter(std::string document) {
    const std::string amd = R"("Name":"AMD Radeon 780M Graphics")";
    const size_t at = document.find(amd);
    if (at != std::string::npos)
        document.replace(at, amd.size(), R"("Name":"NVIDIA GeForce RTX 4070 Laptop GPU")");
    return document;
}

} // namespace

class e2eHardening : public e2eTest {
  protected:
    void SetUp() override {
        if (!environmentValue("TONVELO_E2E_MODE").empty())
            GTEST_SKIP() << "runs in the default environment only";
        e2eTest::SetUp();
    }

    // Starts a check that the stand-in of program never lets end, closes the window while it
    // hangs, and expects the product and the stand-in both gone at once.
    // runs: how many stand-in runs the log holds once the hanging one has started.
    void closeWhileTheToolHangs(const wchar_t* program, int runs) {
        ASSERT_NO_FATAL_FAILURE(start({{L"FAKE_TOOL_HANG", program}}));
        press(scanButtonCentre);
        ownedHandle child;
        waitForChild(*product, program, busyMachineWaitMs, child);
        ASSERT_NE(child.handle, nullptr) << "the product never started " << utf8(program);
        // It really hangs: still there a moment later, and the check still runs.
        ASSERT_EQ(WaitForSingleObject(child.handle, 500), DWORD(WAIT_TIMEOUT));
        // The stand-in logs its run after it has started; under load that can come later.
        for (const ULONGLONG end = GetTickCount64() + busyMachineWaitMs;
             powerShellRuns() < runs && GetTickCount64() < end;)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_EQ(powerShellRuns(), runs);
        ASSERT_TRUE(shows({true, 2, tr("stage_start"), "", "", nullptr}, buttonsRegion, "running"));

        press(closeButtonCentre);
        const ULONGLONG closed = GetTickCount64();
        // The product waits for its helpers without a time limit: one that waited for the hanging
        // helper would never end, so the generous wait still tells.
        const std::optional<DWORD> status = waitForExit(*product, busyMachineWaitMs);
        ASSERT_TRUE(status.has_value()) << "the product still runs a minute after the close button";
        EXPECT_EQ(*status, 0u);
        const ULONGLONG productEnded = GetTickCount64();
        const DWORD childEnded = WaitForSingleObject(child.handle, busyMachineWaitMs);
        EXPECT_EQ(childEnded, DWORD(WAIT_OBJECT_0))
            << utf8(program) << " still runs a minute after the product ended";
        if (childEnded == WAIT_OBJECT_0)
            std::printf("close button -> product ended %llu ms, %s ended %llu ms later\n",
                        productEnded - closed, utf8(program).c_str(), GetTickCount64() - productEnded);
        EXPECT_EQ(leftoverTemporaryFiles(), "");
    }
};

TEST_F(e2eHardening, closingDuringAPowerShellThatNeverEndsEndsItToo) {
    closeWhileTheToolHangs(L"powershell.exe", 1);
}

TEST_F(e2eHardening, closingDuringAnNvidiaSmiThatNeverEndsEndsItToo) {
    writeBytes(root / "stdout.txt", withNvidiaAdapter(document));
    closeWhileTheToolHangs(L"nvidia-smi.exe", 2); // PowerShell answered, then nvidia-smi started
}

// The folder the product starts in (the Downloads folder it was saved to, say) holds a
// powershell.exe. It is not run, and neither is the one on PATH: the check fails and says why.
TEST_F(e2eHardening, aPowerShellInTheWorkingDirectoryStopsTheCheck) {
    fs::copy_file(windowsPathOfUnixPath(TONVELO_E2E_STANDINS) + L"\\powershell.exe", root / "powershell.exe");
    ASSERT_NO_FATAL_FAILURE(start());
    press(scanButtonCentre);
    std::string message =
        "start powershell.exe: not run: a file of this name in the current directory is not "
        "the program PATH leads to (" +
        utf8((root / "powershell.exe").wstring()) + ")";
    if (countCodePoints(message) > 180) message = firstCodePoints(message, 180) + "\u2026";
    EXPECT_TRUE(
        shows(failedState(tr("powershell_error") + ": " + message), wholeClient, "planted-powershell"));
    EXPECT_EQ(powerShellRuns(), 0);
    press(closeButtonCentre);
    EXPECT_EQ(exitStatus(), "0");
}

// Needs Wine to prefer a DLL beside the program over its own copy, as Windows does for DLLs
// that are not known system DLLs (WINEDLLOVERRIDES ...=n,b).
class e2ePlantedDlls : public e2eTest {
  protected:
    void SetUp() override {
        if (!modeIs("planted-dlls"))
            GTEST_SKIP() << "needs WINEDLLOVERRIDES with gdiplus,windowscodecs,uxtheme,propsys=n,b "
                            "(ctest entry hardening_e2e_planted_dlls)";
        ASSERT_NE(logo.logoImage, nullptr) << "this process has no GDI+, so it cannot paint the real logo";
        e2eTest::SetUp();
    }
};

TEST_F(e2ePlantedDlls, dllsBesideTheProgramNeverLoad) {
    const fs::path folder = root / "Downloads";
    const fs::path markers = root / "markers";
    fs::create_directories(folder);
    fs::create_directories(markers);
    const std::wstring plantedDll = windowsPathOfUnixPath(TONVELO_E2E_PLANTED_DLL);

    // The planted DLL works: loaded, it leaves its marker.
    fs::copy_file(plantedDll, root / "control.dll");
    SetEnvironmentVariableW(L"TONVELO_PLANTED_MARKERS", markers.wstring().c_str());
    HMODULE control = LoadLibraryW((root / "control.dll").wstring().c_str());
    SetEnvironmentVariableW(L"TONVELO_PLANTED_MARKERS", nullptr);
    ASSERT_NE(control, nullptr);
    FreeLibrary(control);
    ASSERT_EQ(namesIn(markers), "control.dll");
    fs::remove(markers / "control.dll");

    fs::copy_file(windowsPathOfUnixPath(TONVELO_E2E_PRODUCT), folder / "TonveloProHardwareTest.exe");
    for (const wchar_t* name : plantedNames)
        fs::copy_file(plantedDll, folder / name);
    productExe = (folder / "TonveloProHardwareTest.exe").wstring();
    ASSERT_NO_FATAL_FAILURE(start({{L"TONVELO_PLANTED_MARKERS", markers.wstring()}}));

    // The real logo, so GDI+ came from the system folder and works.
    EXPECT_TRUE(shows(
        {}, [](const picture&) { return logoRegion(); }, "logo"));
    EXPECT_TRUE(shows({}, wholeClient, "initial"));
    // A whole check and a saved report load whatever they need on the way.
    press(scanButtonCentre);
    ASSERT_TRUE(finishedCheckShown());
    EXPECT_EQ(saveAndCloseBox().caption, L"Report saved");
    press(closeButtonCentre);
    EXPECT_EQ(exitStatus(), "0");
    EXPECT_EQ(leftoverTemporaryFiles(), "");
    EXPECT_EQ(namesIn(markers), "") << "planted DLLs that ran inside the product";
}
