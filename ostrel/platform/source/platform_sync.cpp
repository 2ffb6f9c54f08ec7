// Owner-recursive mutex over the standard library's primitives.
#include "platform_sync.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>

namespace platform {
namespace {

// The mutex is free exactly when depth_ is 0. lock_ guards owner_ and depth_ only during a call,
// so ownership can outlast wait() without a std::mutex staying locked.
class Mutex final : public KernelObject {
public:
    DWORD wait(DWORD milliseconds)
    {
        std::unique_lock<std::mutex> guard(lock_);
        const std::thread::id self = std::this_thread::get_id();
        // Tested before waiting, or an owner would block on itself. A second wait raises depth_
        // from 1 to 2, and two releases are then needed.
        if (depth_ > 0 && owner_ == self) {
            ++depth_;
            return WAIT_OBJECT_0;
        }
        auto is_free = [this] { return depth_ == 0; };
        // As a plain duration this value would end after about 49.7 days. A wait of 0 milliseconds
        // only tests whether the mutex is free.
        if (milliseconds == INFINITE_WAIT) {
            freed_.wait(guard, is_free);
        } else if (!freed_.wait_for(guard, std::chrono::milliseconds(milliseconds), is_free)) {
            return WAIT_TIMEOUT;
        }
        owner_ = self;
        depth_ = 1;
        return WAIT_OBJECT_0;
    }

    BOOL release()
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (depth_ == 0 || owner_ != std::this_thread::get_id())
            return FALSE_VALUE;
        // Only the outermost release frees the mutex; one waiter is woken because only one can
        // take it.
        if (--depth_ == 0) {
            owner_ = std::thread::id();
            freed_.notify_one();
        }
        return TRUE_VALUE;
    }

private:
    std::mutex lock_;
    std::condition_variable freed_;
    std::thread::id owner_;
    unsigned depth_ = 0;
};

}  // namespace

HANDLE CreateMutexA(void*, BOOL initial_owner, const char* name)
{
    if (name != nullptr)
        return nullptr;
    Mutex* mutex = new (std::nothrow) Mutex();
    if (mutex != nullptr && initial_owner != FALSE_VALUE)
        mutex->wait(INFINITE_WAIT);
    return mutex;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds)
{
    // The cast gives null for a null handle and for another kind of kernel object, so both answer
    // WAIT_FAILED.
    auto* mutex = dynamic_cast<Mutex*>(handle);
    return mutex != nullptr ? mutex->wait(milliseconds) : WAIT_FAILED;
}

BOOL ReleaseMutex(HANDLE handle)
{
    auto* mutex = dynamic_cast<Mutex*>(handle);
    return mutex != nullptr ? mutex->release() : FALSE_VALUE;
}

BOOL CloseHandle(HANDLE handle)
{
    if (handle == nullptr)
        return FALSE_VALUE;
    delete handle;
    return TRUE_VALUE;
}

}  // namespace platform
