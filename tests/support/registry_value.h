// Registry values a Windows test sets in its (private Wine) prefix and puts back afterwards:
// what Wine reports for the graphics adapter, where the Desktop known folder is, display-class
// keys. Written from the test process itself, so no `reg` output is ever read through a pipe.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// One value as it is (or is not) in the registry.
struct registryValue {
    bool present = false;
    DWORD type = REG_NONE;
    std::vector<BYTE> data;

    static registryValue text(const std::wstring& value, DWORD type = REG_SZ) {
        const BYTE* bytes = reinterpret_cast<const BYTE*>(value.c_str());
        return {true, type, std::vector<BYTE>(bytes, bytes + (value.size() + 1) * sizeof(wchar_t))};
    }
    static registryValue dword(DWORD value) {
        const BYTE* bytes = reinterpret_cast<const BYTE*>(&value);
        return {true, REG_DWORD, std::vector<BYTE>(bytes, bytes + sizeof(value))};
    }
    static registryValue qword(uint64_t value, DWORD type = REG_QWORD) {
        const BYTE* bytes = reinterpret_cast<const BYTE*>(&value);
        return {true, type, std::vector<BYTE>(bytes, bytes + sizeof(value))};
    }
};

inline registryValue readRegistryValue(HKEY root, const std::wstring& key, const std::wstring& name) {
    registryValue value;
    DWORD size = 0;
    if (RegGetValueW(root, key.c_str(), name.c_str(), RRF_RT_ANY | RRF_NOEXPAND, &value.type, nullptr,
                     &size) != ERROR_SUCCESS)
        return {};
    value.data.resize(size);
    if (RegGetValueW(root, key.c_str(), name.c_str(), RRF_RT_ANY | RRF_NOEXPAND, &value.type,
                     value.data.data(), &size) != ERROR_SUCCESS)
        return {};
    value.data.resize(size);
    value.present = true;
    return value;
}

// Writes the value (creating the key), or deletes it when it is not present; true on success.
inline bool writeRegistryValue(HKEY root, const std::wstring& key, const std::wstring& name,
                               const registryValue& value) {
    HKEY opened = nullptr;
    if (RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &opened, nullptr) !=
        ERROR_SUCCESS)
        return false;
    const LSTATUS status = value.present ? RegSetValueExW(opened, name.c_str(), 0, value.type,
                                                          value.data.data(), DWORD(value.data.size()))
                                         : RegDeleteValueW(opened, name.c_str());
    RegCloseKey(opened);
    return status == ERROR_SUCCESS || (!value.present && status == ERROR_FILE_NOT_FOUND);
}

// Sets a value for its own lifetime and then puts back what was there before, or removes it.
class scopedRegistryValue {
  public:
    scopedRegistryValue(HKEY root, std::wstring key, std::wstring name, const registryValue& value)
        : root_(root), key_(std::move(key)), name_(std::move(name)),
          saved_(readRegistryValue(root_, key_, name_)), set_(writeRegistryValue(root_, key_, name_, value)) {
    }
    ~scopedRegistryValue() { writeRegistryValue(root_, key_, name_, saved_); }
    scopedRegistryValue(const scopedRegistryValue&) = delete;
    scopedRegistryValue& operator=(const scopedRegistryValue&) = delete;

    bool set() const { return set_; }

  private:
    HKEY root_;
    std::wstring key_, name_;
    registryValue saved_;
    bool set_;
};

// A key that did not exist before, removed with everything in it at the end.
class scopedRegistryKey {
  public:
    scopedRegistryKey(HKEY root, std::wstring key) : root_(root), key_(std::move(key)) {
        HKEY existing = nullptr;
        existed_ = RegOpenKeyExW(root_, key_.c_str(), 0, KEY_READ, &existing) == ERROR_SUCCESS;
        if (existing != nullptr) RegCloseKey(existing);
    }
    ~scopedRegistryKey() {
        if (existed_) return;
        RegDeleteTreeW(root_, key_.c_str());
        RegDeleteKeyW(root_, key_.c_str()); // where the tree call left the key itself
    }
    scopedRegistryKey(const scopedRegistryKey&) = delete;
    scopedRegistryKey& operator=(const scopedRegistryKey&) = delete;

    bool fresh() const { return !existed_; }
    bool set(const std::wstring& name, const registryValue& value) const {
        return writeRegistryValue(root_, key_, name, value);
    }

  private:
    HKEY root_;
    std::wstring key_;
    bool existed_ = false;
};

// The three values that make Wine's adapter an AMD Radeon RX 6800 (1002:73bf) with 16 GiB of
// video memory in DXGI, while its WMI AdapterRAM stays 4293918720: the pinned adapter of the
// Wine set-up (scripts/lib/wine.sh), whose values CMake passes in.
inline const wchar_t wineDirect3DKey[] = L"Software\\Wine\\Direct3D";
inline const wchar_t userShellFoldersKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
inline const wchar_t displayClassKey[] =
    L"SYSTEM\\CurrentControlSet\\Control\\Class\\{4d36e968-e325-11ce-bfc1-08002be10318}";

struct pinnedRadeon16GiB {
    scopedRegistryValue memory{HKEY_CURRENT_USER, wineDirect3DKey, L"VideoMemorySize",
                               registryValue::text(std::to_wstring(TONVELO_WINE_PINNED_VIDEO_MEMORY_MB))};
    scopedRegistryValue vendor{HKEY_CURRENT_USER, wineDirect3DKey, L"VideoPciVendorID",
                               registryValue::dword(TONVELO_WINE_PINNED_PCI_VENDOR_ID)};
    scopedRegistryValue device{HKEY_CURRENT_USER, wineDirect3DKey, L"VideoPciDeviceID",
                               registryValue::dword(TONVELO_WINE_PINNED_PCI_DEVICE_ID)};
    bool set() const { return memory.set() && vendor.set() && device.set(); }
};
