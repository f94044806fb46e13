/*
 * Keeps a std::shared_mutex on the heap behind the lock's untyped handle. Every function casts the
 * handle back to that type, so the type must change everywhere at once.
 */
#include "platform/rw_lock.h"

#include <shared_mutex>

rwLock::rwLock() : handle(new std::shared_mutex) {}
rwLock::~rwLock() {
    delete static_cast<std::shared_mutex*>(handle);
}

void lockShared(rwLock& lock) {
    static_cast<std::shared_mutex*>(lock.handle)->lock_shared();
}
void unlockShared(rwLock& lock) {
    static_cast<std::shared_mutex*>(lock.handle)->unlock_shared();
}
void lockExclusive(rwLock& lock) {
    static_cast<std::shared_mutex*>(lock.handle)->lock();
}
void unlockExclusive(rwLock& lock) {
    static_cast<std::shared_mutex*>(lock.handle)->unlock();
}
