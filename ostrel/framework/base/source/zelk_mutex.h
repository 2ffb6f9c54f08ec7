// ZELK_Mutex: the library's only lock, one unnamed platform mutex (owner-recursive).
#pragma once

#include "platform_sync.h"

namespace zelk {

class ZELK_Mutex {
public:
    ZELK_Mutex();
    ZELK_Mutex(const ZELK_Mutex&) = delete;
    ZELK_Mutex& operator=(const ZELK_Mutex&) = delete;
    virtual ~ZELK_Mutex();

    // Waits without time-out until the calling thread owns the mutex.
    void lock();
    void unlock();

private:
    platform::HANDLE handle_;
};

}  // namespace zelk
