/*
 * Takes a snapshot of what the calling process holds: memory, handles and GDI objects. Handles are
 * found by filtering a system-wide list by process id, and GDI objects by asking the platform
 * first and walking a table reached through the PEB when the answer is not positive. Nothing is
 * kept between calls, and a figure that can't be had is -1, so one failure leaves the others
 * usable.
 */
#include "process_counters.h"

#include <windows.h>
#include <winternl.h>

#include <psapi.h>

#include <vector>

namespace {

// SystemHandleInformation (class 16): one entry per open handle of every process.
constexpr ULONG systemHandleInformation = 16;
constexpr NTSTATUS statusInfoLengthMismatch = static_cast<NTSTATUS>(0xC0000004L);

// Overlaid on bytes the system writes, so field order and widths must stay as they are.
struct systemHandleEntry {
    ULONG ProcessId;
    BYTE ObjectTypeNumber;
    BYTE Flags;
    USHORT Handle;
    PVOID Object;
    ACCESS_MASK GrantedAccess;
};

// Handles is declared with one element but stands for Count entries that follow in the same
// buffer.
struct systemHandleTable {
    ULONG Count;
    systemHandleEntry Handles[1];
};

using querySystemInformation = NTSTATUS(WINAPI*)(ULONG, PVOID, ULONG, PULONG);

int64_t enumeratedHandles() {
    const auto query = reinterpret_cast<querySystemInformation>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
    if (query == nullptr) return -1;
    std::vector<unsigned char> buffer(1 << 20);
    for (;;) {
        ULONG needed = 0;
        const NTSTATUS status = query(systemHandleInformation, buffer.data(), ULONG(buffer.size()), &needed);
        // The buffer doubles from 1 MiB until the list fits; at 1 GiB a further mismatch falls
        // through to the status check and gives -1.
        if (status == statusInfoLengthMismatch && buffer.size() < (size_t(1) << 30)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (status != 0) return -1;
        break;
    }
    const auto* table = reinterpret_cast<const systemHandleTable*>(buffer.data());
    const DWORD self = GetCurrentProcessId();
    int64_t count = 0;
    for (ULONG i = 0; i < table->Count; ++i)
        if (table->Handles[i].ProcessId == self) ++count;
    return count;
}

// One entry of the GDI handle table, 24 bytes on x64 (Windows' GDICELL, Wine's GDI_HANDLE_ENTRY);
// a used entry has a non-zero type.
struct gdiHandleEntry {
    UINT64 Object;
    ULONG Owner;
    USHORT Unique;
    UCHAR Type;
    UCHAR Flags;
    UINT64 UserPointer;
};
// The table is indexed with this size as its stride: 8 + 4 + 2 + 1 + 1 + 8 = 24.
static_assert(sizeof(gdiHandleEntry) == 24);
constexpr size_t gdiHandleTableEntries = 0x10000;
constexpr size_t pebGdiSharedHandleTableOffset = 0xF8; // x64 PEB

using queryInformationProcess = NTSTATUS(WINAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);

// Owner is not compared, so the count relies on the table belonging to this process alone, as
// under Wine.
int64_t gdiHandleTableCount() {
    const auto query = reinterpret_cast<queryInformationProcess>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
    PROCESS_BASIC_INFORMATION basic{};
    if (query == nullptr ||
        query(GetCurrentProcess(), ProcessBasicInformation, &basic, sizeof basic, nullptr) != 0 ||
        basic.PebBaseAddress == nullptr)
        return -1;
    const auto* peb = reinterpret_cast<const unsigned char*>(basic.PebBaseAddress);
    // The PEB field holds the table's address, hence one pointer read before indexing.
    const auto* table = *reinterpret_cast<const gdiHandleEntry* const*>(peb + pebGdiSharedHandleTableOffset);
    if (table == nullptr) return -1;
    int64_t count = 0;
    for (size_t i = 0; i < gdiHandleTableEntries; ++i)
        if (table[i].Type != 0) ++count;
    return count;
}

} // namespace

processCounters measureProcess() {
    processCounters counters;
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    if (GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory))
        counters.residentKiB = int64_t(memory.WorkingSetSize / 1024);
    counters.handles = enumeratedHandles();
    const int64_t reported = reportedGdiObjectCount();
    // GetGuiResources also returns 0 on failure, so 0 can't be taken as a count.
    counters.gdiObjects = reported > 0 ? reported : gdiHandleTableCount();
    return counters;
}

int64_t reportedHandleCount() {
    DWORD count = 0;
    return GetProcessHandleCount(GetCurrentProcess(), &count) ? int64_t(count) : -1;
}

int64_t reportedGdiObjectCount() {
    return int64_t(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS));
}
