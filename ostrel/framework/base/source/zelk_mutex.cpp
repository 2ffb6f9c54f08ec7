/*
 * Wraps a platform mutex that starts unowned and lives as long as its wrapper.
 */
#include "zelk_mutex.h"

namespace zelk {

ZELK_Mutex::ZELK_Mutex() : handle_(platform::CreateMutexA(nullptr, platform::FALSE_VALUE, nullptr))
{
}

ZELK_Mutex::~ZELK_Mutex()
{
    platform::CloseHandle(handle_);
}

// The owner may lock again, but needs one unlock per lock.
void ZELK_Mutex::lock()
{
    platform::WaitForSingleObject(handle_, platform::INFINITE_WAIT);
}

void ZELK_Mutex::unlock()
{
    platform::ReleaseMutex(handle_);
}

}  // namespace zelk
