#include "platform/system_library.h"

#include <windows.h>

#include "platform/wide_text_win.h"

void restrictDllSearchToSystemFolder() {
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    // Wine loads GDI+'s delay-loaded WindowsCodecs.dll, and propsys.dll that it imports, on a
    // path that ignores the restriction: the program's folder first. A DLL that is already
    // loaded is found by its name before any folder is searched, so loading the system's copy
    // now makes it the one GDI+ gets. It stays loaded for the process's life.
    LoadLibraryExW(L"windowscodecs.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

void* loadSystemLibrary(std::string_view name) {
    return LoadLibraryExW(wide(name).c_str(), nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

void* systemLibraryFunction(void* library, const char* name) {
    if (library == nullptr) return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void freeSystemLibrary(void* library) {
    if (library != nullptr) FreeLibrary(static_cast<HMODULE>(library));
}
