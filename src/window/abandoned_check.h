// What a check abandoned at shut-down would leave behind. The worker is never waited for: the
// process ends right after the message loop, killing it wherever it is, so the disk test's own
// clean-up may never run.
#pragma once

// Removes the disk test's temporary file of this process, if there is one.
void removeAbandonedCheckFiles();
