// powershell.exe stand-in for development under Wine, which has no PowerShell: it answers the
// product's inventory query (and nothing else) by asking WMI directly, and prints the same
// document the script's ConvertTo-Json would. Exit status 0 with the document on standard
// output, or 1 with a one-line reason on standard error.
#include "inventory_json.h"
#include "invocation.h"
#include "wmi_query.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>

namespace {

constexpr const char* messagePrefix = "powershell.exe (WMI stand-in): ";

int fail(const std::string& reason) {
    std::fprintf(stderr, "%s%s\n", messagePrefix, reason.c_str());
    return 1;
}

std::string describe(const wmiFailure& failure) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(failure.Code));
    return "WMI query failed at " + failure.Step + ": HRESULT " + code;
}

// Everything COM hands out lives in this scope, so it is all released before CoUninitialize.
inventoryResult queryInventory() {
    // Impersonation is what WMI providers need to answer for the caller; a process may set its
    // security only once, and a second call (RPC_E_TOO_LATE) keeps the first setting.
    HRESULT hr = CoInitializeSecurity(nullptr, -1, nullptr, nullptr, RPC_C_AUTHN_LEVEL_DEFAULT,
                                      RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE, nullptr);
    if (FAILED(hr) && hr != RPC_E_TOO_LATE) return {{}, wmiFailure{"CoInitializeSecurity", hr}};
    wmiConnection connection;
    if (auto failure = connectWmi(connection)) return {{}, failure};
    return buildInventoryJson(connection);
}

// Wine starts its desktop process (explorer.exe) from the first process of a session that needs
// the desktop, and hands it that process's standard error, which it keeps for the rest of the
// session. COM needs the desktop; when this program comes first (a product that opened no
// window of its own, such as an unattended check), the caller's standard-error pipe would never
// report its end, and the caller would wait for ever. So the desktop comes up here first, with
// standard error pointed at NUL for that moment. Elsewhere the desktop exists already.
void startDesktopWithoutOurStandardError() {
    HANDLE nul = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (nul == INVALID_HANDLE_VALUE) return;
    const HANDLE original = GetStdHandle(STD_ERROR_HANDLE);
    SetStdHandle(STD_ERROR_HANDLE, nul);
    GetDesktopWindow();
    SetStdHandle(STD_ERROR_HANDLE, original);
    CloseHandle(nul);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    std::string refusal = checkInvocation(argc, argv);
    if (!refusal.empty()) return fail(refusal);
    startDesktopWithoutOurStandardError();

    HRESULT hr = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    if (FAILED(hr)) return fail(describe({"CoInitializeEx", hr}));
    inventoryResult inventory = queryInventory();
    CoUninitialize();
    if (inventory.Failure) return fail(describe(*inventory.Failure));

    // Binary mode: the document is UTF-8 and ends with the CR LF PowerShell writes after it.
    _setmode(_fileno(stdout), _O_BINARY);
    inventory.Json += "\r\n";
    bool written =
        std::fwrite(inventory.Json.data(), 1, inventory.Json.size(), stdout) == inventory.Json.size();
    if (std::fflush(stdout) != 0 || !written) return fail("writing the document to standard output failed");
    return 0;
}
