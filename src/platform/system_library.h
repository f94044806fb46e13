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

void freeSystemLibrary(void* library);
