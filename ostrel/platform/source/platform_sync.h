// Kernel synchronisation objects with the semantics the library expects from the Windows kernel:
// an unnamed mutex that one thread owns at a time, that its owner may wait for again (each wait
// then needs its own release), and that only its owner can release. Handles are opaque; a
// handle is closed exactly once. No macros: the constants are typed names in this namespace.
#pragma once

#include <cstdint>

namespace platform {

using BOOL = int;
using DWORD = std::uint32_t;

// Every kernel object a handle can refer to.
class KernelObject {
public:
    virtual ~KernelObject() = default;
};
using HANDLE = KernelObject*;

inline constexpr BOOL TRUE_VALUE = 1;
inline constexpr BOOL FALSE_VALUE = 0;
inline constexpr DWORD INFINITE_WAIT = 0xFFFFFFFFu;
inline constexpr DWORD WAIT_OBJECT_0 = 0x00000000u;
inline constexpr DWORD WAIT_TIMEOUT = 0x00000102u;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;

// Creates a mutex. The security attributes are ignored; only unnamed mutexes exist, so a name
// gives null. Null also when the object cannot be allocated.
HANDLE CreateMutexA(void* security_attributes, BOOL initial_owner, const char* name);

// Waits until the calling thread owns the object or the time (milliseconds, INFINITE_WAIT for
// none) runs out: WAIT_OBJECT_0, WAIT_TIMEOUT, or WAIT_FAILED for a null or foreign handle.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);

// Gives up one level of ownership; fails when the calling thread does not own the mutex.
BOOL ReleaseMutex(HANDLE handle);

// Ends the object behind the handle; fails for a null handle.
BOOL CloseHandle(HANDLE handle);

}  // namespace platform
