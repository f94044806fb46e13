/*
 * Keeps an SRWLOCK on the heap behind the untyped handle, so its address stays fixed while threads
 * wait on it. An SRWLOCK needs no cleanup call before its memory is freed.
 */
#include "platform/rw_lock.h"

#include <windows.h>

rwLock::rwLock() : handle(new SRWLOCK(SRWLOCK_INIT)) {}
rwLock::~rwLock() {
    delete static_cast<SRWLOCK*>(handle);
}

void lockShared(rwLock& lock) {
    AcquireSRWLockShared(static_cast<SRWLOCK*>(lock.handle));
}
void unlockShared(rwLock& lock) {
    ReleaseSRWLockShared(static_cast<SRWLOCK*>(lock.handle));
}
void lockExclusive(rwLock& lock) {
    AcquireSRWLockExclusive(static_cast<SRWLOCK*>(lock.handle));
}
void unlockExclusive(rwLock& lock) {
    ReleaseSRWLockExclusive(static_cast<SRWLOCK*>(lock.handle));
}
