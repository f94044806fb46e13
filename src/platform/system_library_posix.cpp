#include "platform/system_library.h"

// The portable core loads no DLLs; the Windows-only callers get nothing here.
void restrictDllSearchToSystemFolder() {}

void* loadSystemLibrary(std::string_view) {
    return nullptr;
}

void* systemLibraryFunction(void*, const char*) {
    return nullptr;
}

void freeSystemLibrary(void*) {}
