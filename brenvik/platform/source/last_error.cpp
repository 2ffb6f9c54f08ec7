// The calling thread's last Win32 error code (see last_error.h).
#include "last_error.h"

namespace {

thread_local DWORD g_last_error = 0;

}  // namespace

DWORD GetLastError()
{
    return g_last_error;
}

void SetLastError(DWORD error)
{
    g_last_error = error;
}
