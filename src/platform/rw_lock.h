// A reader-writer lock: SRWLOCK on Windows (MinGW's std::shared_mutex can fail to lock when
// several threads use it for the first time at once, and libstdc++ then ignores the error),
// std::shared_mutex elsewhere.
#pragma once

struct rwLock {
    rwLock();
    ~rwLock();
    rwLock(const rwLock&) = delete;
    rwLock& operator=(const rwLock&) = delete;
    void* handle; // owned; the platform's lock object
};

void lockShared(rwLock& lock);
void unlockShared(rwLock& lock);
void lockExclusive(rwLock& lock);
void unlockExclusive(rwLock& lock);

class readLock {
  public:
    explicit readLock(rwLock& lock) : lock_(lock) { lockShared(lock_); }
    ~readLock() { unlockShared(lock_); }
    readLock(const readLock&) = delete;
    readLock& operator=(const readLock&) = delete;

  private:
    rwLock& lock_;
};

class writeLock {
  public:
    explicit writeLock(rwLock& lock) : lock_(lock) { lockExclusive(lock_); }
    ~writeLock() { unlockExclusive(lock_); }
    writeLock(const writeLock&) = delete;
    writeLock& operator=(const writeLock&) = delete;

  private:
    rwLock& lock_;
};
