/*
 * Reads video memory sizes from two independent sources, DXGI's adapter descriptions and the
 * registry's display-class subkeys. Both public functions follow the same path: load the DLL,
 * resolve its exports, read only when the needed ones were found, and free the DLL last. Failures
 * are not reported; they shorten or empty the list. The results are copies of numbers and strings,
 * so they stay valid after the DLL is gone.
 */
#include "platform/video_memory.h"

#include <windows.h>

#include <dxgi.h>

#include <cwchar>
#include <iterator>

#include "platform/com_ref.h"
#include "platform/system_library.h"
#include "platform/wide_text_win.h"

namespace {

// The display adapters' device-setup class; each numbered subkey is one installed adapter.
constexpr wchar_t displayClassKey[] =
    L"SYSTEM\\CurrentControlSet\\Control\\Class\\{4d36e968-e325-11ce-bfc1-08002be10318}";

// advapi32's registry functions, resolved at run time: the program imports nothing beyond
// kernel32, user32, gdi32 and msvcrt.
struct registryFunctions {
    // Null means the export was not found; displayClassMemories checks all four before any is
    // called.
    decltype(&RegOpenKeyExW) openKey = nullptr;
    decltype(&RegEnumKeyExW) enumKey = nullptr;
    decltype(&RegGetValueW) getValue = nullptr;
    decltype(&RegCloseKey) closeKey = nullptr;
};

// A REG_SZ value of a subkey; false when it is missing, of another type or unreadable.
bool readText(const registryFunctions& registry, HKEY key, const wchar_t* subkey, const wchar_t* name,
              std::string& text) {
    // The first call has no buffer and only asks for the size.
    DWORD bytes = 0;
    if (registry.getValue(key, subkey, name, RRF_RT_REG_SZ, nullptr, nullptr, &bytes) != ERROR_SUCCESS)
        return false;
    // The size comes in bytes, the string counts characters, and one spare character is added: 22
    // reported bytes give 12 characters, and the second call is offered 24 bytes. If the value has
    // outgrown that in the meantime, the call fails and the text counts as unreadable.
    std::wstring value(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = DWORD(value.size() * sizeof(wchar_t));
    if (registry.getValue(key, subkey, name, RRF_RT_REG_SZ, nullptr, value.data(), &bytes) != ERROR_SUCCESS)
        return false;
    // The buffer is longer than the text, so it is cut at the first zero; otherwise the padding
    // zeros would end up in the result.
    value.resize(wcsnlen(value.c_str(), value.size()));
    text = narrow(value.c_str(), value.size());
    return true;
}

std::vector<displayClassMemory> readDisplayClass(const registryFunctions& registry) {
    std::vector<displayClassMemory> entries;
    HKEY classKey = nullptr;
    if (registry.openKey(HKEY_LOCAL_MACHINE, displayClassKey, 0, KEY_READ, &classKey) != ERROR_SUCCESS)
        return entries;
    for (DWORD index = 0;; ++index) {
        wchar_t subkey[256]; // the registry's longest key name is 255 characters
        // Counts characters, terminator included. RegEnumKeyExW overwrites it with the length of
        // the name it found, so it has to be set again for each subkey.
        DWORD length = DWORD(std::size(subkey));
        const LSTATUS status =
            registry.enumKey(classKey, index, subkey, &length, nullptr, nullptr, nullptr, nullptr);
        // Another error ends the loop too, and the entries read so far are kept.
        if (status != ERROR_SUCCESS) break; // ERROR_NO_MORE_ITEMS at the end
        // Entry and bytes start afresh for each subkey: RegGetValueW writes the found size into
        // bytes, and a half-filled entry must not leak into the next one.
        displayClassMemory entry;
        // RRF_RT_QWORD takes REG_QWORD and an 8-byte REG_BINARY, the two forms drivers write.
        DWORD bytes = sizeof(entry.memoryBytes);
        if (!readText(registry, classKey, subkey, L"MatchingDeviceId", entry.matchingDeviceId) ||
            registry.getValue(classKey, subkey, L"HardwareInformation.qwMemorySize", RRF_RT_QWORD, nullptr,
                              &entry.memoryBytes, &bytes) != ERROR_SUCCESS)
            continue;
        entries.push_back(entry);
    }
    registry.closeKey(classKey);
    return entries;
}

} // namespace

std::vector<dxgiAdapterMemory> dxgiAdapterMemories() {
    std::vector<dxgiAdapterMemory> adapters;
    void* library = loadSystemLibrary("dxgi.dll");
    // Stays null when the DLL or the export is missing, which the test below turns into an empty
    // list.
    decltype(&CreateDXGIFactory1) create = nullptr;
    systemFunction(library, "CreateDXGIFactory1", create);
    {
        // Released before the library goes.
        comRef<IDXGIFactory1> factory;
        if (create != nullptr && SUCCEEDED(create(__uuidof(IDXGIFactory1), factory.putVoid()))) {
            comRef<IDXGIAdapter1> adapter;
            // EnumAdapters1 answers DXGI_ERROR_NOT_FOUND past the last adapter. An adapter whose
            // description cannot be read is skipped, and the index still moves on.
            for (UINT index = 0; factory->EnumAdapters1(index, adapter.put()) == S_OK; ++index) {
                DXGI_ADAPTER_DESC1 description{};
                if (SUCCEEDED(adapter->GetDesc1(&description)))
                    adapters.push_back({description.VendorId, description.DeviceId,
                                        uint64_t(description.DedicatedVideoMemory)});
            }
        }
    }
    freeSystemLibrary(library);
    return adapters;
}

std::vector<displayClassMemory> displayClassMemories() {
    void* library = loadSystemLibrary("advapi32.dll");
    registryFunctions registry;
    systemFunction(library, "RegOpenKeyExW", registry.openKey);
    systemFunction(library, "RegEnumKeyExW", registry.enumKey);
    systemFunction(library, "RegGetValueW", registry.getValue);
    systemFunction(library, "RegCloseKey", registry.closeKey);
    std::vector<displayClassMemory> entries;
    // All or nothing: without RegCloseKey, for example, a key that was opened could not be closed
    // again.
    if (registry.openKey != nullptr && registry.enumKey != nullptr && registry.getValue != nullptr &&
        registry.closeKey != nullptr)
        entries = readDisplayClass(registry);
    // The function pointers in registry are dead from here on.
    freeSystemLibrary(library);
    return entries;
}
