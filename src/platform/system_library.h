// DLLs the program loads at run time come from the system folder only: never from the
// program's own folder (a Downloads folder can hold a planted copy) or the working directory.
#pragma once

#include <string_view>

// Restricts every later DLL search of the process, ours and the system's on our behalf, to
// the system folder, and loads from there the DLLs that a loader fetches without heeding
// that restriction. The first thing start-up does.
void restrictDllSearchToSystemFolder();

// The library loaded from the system folder, or null (the reason is in the platform's last
// error). Free it with freeSystemLibrary.
void* loadSystemLibrary(std::string_view name);

// An exported function of a loaded library, or null.
void* systemLibraryFunction(void* library, const char* name);

// The same as the function's own type, the one way to call into a library loaded at run time:
// declare the entry as decltype(&TheSdkFunction) where the SDK declares it, so that a wrong
// signature does not compile. entry is null when the library or the function is missing.
template <typename function> void systemFunction(void* library, const char* name, function& entry) {
    // The detour through void* keeps GCC from warning about a cast between function types,
    // which is exactly what this is.
    entry = reinterpret_cast<function>(systemLibraryFunction(library, name));
}

void freeSystemLibrary(void* library);
