// A DLL an attacker leaves beside the product under a system DLL's name (gdiplus.dll,
// version.dll, ...). When any process loads it, it leaves an empty marker file named after
// itself in the folder TONVELO_PLANTED_MARKERS names, and does nothing else. Kernel32 only, so
// that it loads wherever it is found.
#include <windows.h>

enum { longest = 1024 };

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID reserved) {
    (void)reserved;
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    wchar_t marker[2 * longest + 2];
    const DWORD folderLength = GetEnvironmentVariableW(L"TONVELO_PLANTED_MARKERS", marker, longest);
    if (folderLength == 0 || folderLength >= longest) return TRUE;
    wchar_t module[longest];
    const DWORD moduleLength = GetModuleFileNameW(self, module, longest);
    if (moduleLength == 0 || moduleLength >= longest) return TRUE;
    const wchar_t* name = module;
    for (const wchar_t* p = module; *p != L'\0'; ++p)
        if (*p == L'\\' || *p == L'/') name = p + 1;
    lstrcatW(marker, L"\\");
    lstrcatW(marker, name);
    HANDLE file = CreateFileW(marker, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    return TRUE;
}
