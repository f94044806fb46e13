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

} // namespace

int wmain(int argc, wchar_t** argv) {
    std::string refusal = checkInvocation(argc, argv);
    if (!refusal.empty()) return fail(refusal);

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
