#include "window/abandoned_check.h"

#include "scan/benchmarks.h"

void removeAbandonedCheckFiles() {
    // The name carries this process's id, so the file can only be ours. While the disk test
    // still holds it open, the removal takes effect when the process's handles close at exit.
    abandonDiskTests();
}
