// What one process holds, measured from inside it in ways that stay truthful under Wine 8:
//   resident memory  GetProcessMemoryInfo's working set; Wine fills it from the VmRSS line of
//                    its own /proc/<pid>/status, so it is the Linux process's resident memory
//   handles          the process's entries in NtQuerySystemInformation(SystemHandleInformation);
//                    GetProcessHandleCount gives 0 under Wine
//   GDI objects      GetGuiResources(GR_GDIOBJECTS) where it answers; Wine gives 0, and there the
//                    used entries of the process's own GDI handle table are counted (Wine keeps
//                    one table per process and publishes it, as Windows does, in the PEB)
#pragma once

#include <cstdint>

struct processCounters {
    int64_t residentKiB = -1; // -1: not available
    int64_t handles = -1;
    int64_t gdiObjects = -1;
};

processCounters measureProcess();

// The platform's own answers, for comparison: GetProcessHandleCount and GetGuiResources.
int64_t reportedHandleCount();
int64_t reportedGdiObjectCount();
