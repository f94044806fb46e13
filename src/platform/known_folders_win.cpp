#include "platform/known_folders.h"

#include <windows.h>

#include <shlobj.h>

#include <cwchar>

#include "platform/system_library.h"
#include "platform/wide_text_win.h"

namespace {

// FOLDERID_Desktop, spelled out so that no GUID library is linked.
constexpr GUID desktopFolderId = {
    0xB4BFCC3A, 0xDB2C, 0x424C, {0xB0, 0x29, 0x7F, 0xE9, 0x9A, 0x87, 0xC6, 0x41}};

} // namespace

std::string desktopKnownFolder() {
    void* shell = loadSystemLibrary("shell32.dll");
    void* ole = loadSystemLibrary("ole32.dll"); // CoTaskMemFree releases the path shell32 returns
    decltype(&SHGetKnownFolderPath) getPath = nullptr;
    decltype(&CoTaskMemFree) freePath = nullptr;
    systemFunction(shell, "SHGetKnownFolderPath", getPath);
    systemFunction(ole, "CoTaskMemFree", freePath);
    std::string folder;
    // Without a way to release the path, do not ask for one.
    if (getPath != nullptr && freePath != nullptr) {
        wchar_t* path = nullptr;
        // Flags 0: the folder is not created; one that does not exist fails.
        if (SUCCEEDED(getPath(desktopFolderId, 0, nullptr, &path)) && path != nullptr)
            folder = narrow(path, std::wcslen(path));
        freePath(path); // also on failure: the function may set it, and null is allowed
    }
    freeSystemLibrary(ole);
    freeSystemLibrary(shell);
    return folder;
}
