// Stopping and restarting the WIA service "stisvc", so that the scanner's driver picks up new
// settings.
//
// Everything runs on the caller's thread and only traces what happens: the caller is not told
// whether the restart worked. Each wait polls the service once a second for at most 60 rounds,
// so a restart can block for about three minutes.
#pragma once

#include "winsvc.h"

namespace brenvik {

inline constexpr DWORD kServiceWaitRounds = 60;
inline constexpr DWORD kServiceWaitMilliseconds = 1000;

// Traces the message, then the text for the Win32 error code (nothing more for codes without
// one).
void TraceServiceError(const char* message, DWORD code);

// Polls "stisvc" while its state is one of `states`.
void WaitWhileServiceState(SC_HANDLE manager, const DWORD* states, DWORD count);

// Stops "stisvc" and starts it again with the argument "-k, imgsvc". `manager` needs only the
// connect right; a null manager only traces the call.
void RestartWIAService(SC_HANDLE manager);

}  // namespace brenvik
