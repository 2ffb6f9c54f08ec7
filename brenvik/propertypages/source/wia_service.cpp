// The stop and restart of the WIA service (see wia_service.h).
#include "wia_service.h"

#include "debug_output.h"
#include "last_error.h"
#include "sleep.h"

namespace brenvik {
namespace {

// Stops and restarts one service by name, reporting progress and failures through the debug
// output. RestartWIAService waits out pending states, sends the stop, waits for it to finish,
// starts the service and waits again; a failed step is traced or skipped and the later steps still
// run. Each wait goes through QueryState, which opens the service anew for a poll and traces the
// state it saw. The caller keeps ownership of the manager handle, while the service handles opened
// here are closed here.
constexpr WCHAR kServiceName[] = u"stisvc";

struct ErrorText {
    DWORD code;
    const char* text;
};

const ErrorText kServiceErrors[] = {
    {3, "ERROR_PATH_NOT_FOUND:The service binary file could not be found.\n"},
    {5, "ERROR_ACCESS_DENIED:The handle does not have the SERVICE_START access right.\n"},
    {6, "ERROR_INVALID_HANDLE:The specified handle was not obtained using CreateService or "
        "OpenService, or the handle is no longer valid.\n"},
    {87, "ERROR_INVALID_PARAMETER:The requested control code is undefined.\n"},
    {1051, "ERROR_DEPENDENT_SERVICES_RUNNING:The service cannot be stopped because other "
           "running services are dependent on it.\n"},
    {1052, "ERROR_INVALID_SERVICE_CONTROL:The requested control code is not valid, or it is "
           "unacceptable to the service.\n"},
    {1053, "ERROR_SERVICE_REQUEST_TIMEOUT:The process for the service was started, but it did "
           "not call StartServiceCtrlDispatcher, or the thread that called "
           "StartServiceCtrlDispatcher may be blocked in a control handler function.\n"},
    {1054, "ERROR_SERVICE_NO_THREAD:A thread could not be created for the service.\n"},
    {1055, "ERROR_SERVICE_DATABASE_LOCKED:The database is locked.\n"},
    {1056, "ERROR_SERVICE_ALREADY_RUNNING:An instance of the service is already running.\n"},
    {1058, "ERROR_SERVICE_DISABLED:The service has been disabled.\n"},
    {1061, "ERROR_SERVICE_CANNOT_ACCEPT_CTRL:The requested control code cannot be sent to the "
           "service because the state of the service is SERVICE_STOPPED, "
           "SERVICE_START_PENDING, or SERVICE_STOP_PENDING.\n"},
    {1062, "ERROR_SERVICE_NOT_ACTIVE:The service has not been started.\n"},
    {1068, "ERROR_SERVICE_DEPENDENCY_FAIL:The service depends on another service that has "
           "failed to start.\n"},
    {1069, "ERROR_SERVICE_LOGON_FAILED:The service did not start due to a logon failure. This "
           "error occurs if the service is configured to run under an account that does not "
           "have the \"Log on as a service\" right.\n"},
    {1072, "ERROR_SERVICE_MARKED_FOR_DELETE:The service has been marked for deletion.\n"},
    {1075, "ERROR_SERVICE_DEPENDENCY_DELETED:The service depends on a service that does not "
           "exist or has been marked for deletion.\n"},
    {1115, "ERROR_SHUTDOWN_IN_PROGRESS:The system is shutting down.\n"},
};

// Indexed by state minus SERVICE_STOPPED, so the order must follow the numeric state codes from 1
// to 7: SERVICE_RUNNING is 4 and takes entry 3.
const char* const kStateNames[] = {
    "SERVICE_STOPPED",          "SERVICE_START_PENDING", "SERVICE_STOP_PENDING", "SERVICE_RUNNING",
    "SERVICE_CONTINUE_PENDING", "SERVICE_PAUSE_PENDING", "SERVICE_PAUSED",
};

// One poll: the service's state, 0 when it cannot be opened or queried.
DWORD QueryState(SC_HANDLE manager)
{
    SC_HANDLE service = OpenServiceW(manager, kServiceName, SERVICE_QUERY_STATUS);
    if (service == nullptr) {
        return 0;
    }
    SERVICE_STATUS status{};
    DWORD state = 0;
    if (QueryServiceStatus(service, &status)) {
        state = status.dwCurrentState;
        // The range check guards the table: a code outside 1 to 7 is returned untraced.
        if (state >= SERVICE_STOPPED && state <= SERVICE_PAUSED) {
            OutputDebugStringA(kStateNames[state - SERVICE_STOPPED]);
            OutputDebugStringA("\n");
        }
    } else {
        // GetLastError is read as an argument, before a further API call can replace the code.
        TraceServiceError("QueryServiceStatus(SERVICE_QUERY_STATUS) failed.\n", GetLastError());
    }
    CloseServiceHandle(service);
    return state;
}

bool Contains(const DWORD* states, DWORD count, DWORD state)
{
    // A null list matches nothing, so a wait on it ends after one poll.
    for (DWORD i = 0; states != nullptr && i < count; ++i) {
        if (states[i] == state) {
            return true;
        }
    }
    return false;
}

}  // namespace

void TraceServiceError(const char* message, DWORD code)
{
    OutputDebugStringA(message);
    for (const ErrorText& entry : kServiceErrors) {
        if (entry.code == code) {
            OutputDebugStringA(entry.text);
            return;
        }
    }
}

void WaitWhileServiceState(SC_HANDLE manager, const DWORD* states, DWORD count)
{
    // The sleep follows a matching poll, so two pending polls and a third that differs cost two
    // sleeps. State 0 is in none of the lists used below, so a failed open or query ends those
    // waits at once.
    for (DWORD round = 0; round < kServiceWaitRounds; ++round) {
        if (!Contains(states, count, QueryState(manager))) {
            return;
        }
        Sleep(kServiceWaitMilliseconds);
    }
}

void RestartWIAService(SC_HANDLE manager)
{
    OutputDebugStringA("RestartWIAService() called.\n");
    if (manager == nullptr) {
        return;
    }
    OutputDebugStringA("StopWIAService() called.\n");
    // A service in a pending state may refuse the stop request, so these states are waited out
    // first; when the rounds run out, the stop is tried anyway.
    const DWORD busy[] = {SERVICE_CONTINUE_PENDING, SERVICE_PAUSE_PENDING, SERVICE_START_PENDING,
                          SERVICE_STOP_PENDING};
    WaitWhileServiceState(manager, busy, 4);

    // A failed open skips the stop without a trace, and the start below is still tried.
    if (SC_HANDLE service = OpenServiceW(manager, kServiceName, SERVICE_STOP)) {
        SERVICE_STATUS status{};
        if (!ControlService(service, SERVICE_CONTROL_STOP, &status)) {
            TraceServiceError("ControlService(SERVICE_CONTROL_STOP) failed.\n", GetLastError());
        }
        CloseServiceHandle(service);
    }
    // After a refused stop the service is still in its earlier state, so this wait can end on its
    // first poll.
    const DWORD stopping[] = {SERVICE_STOP_PENDING};
    WaitWhileServiceState(manager, stopping, 1);

    // A failed open leaves a null handle, and the start then reports the invalid handle.
    SC_HANDLE service = OpenServiceW(manager, kServiceName, SERVICE_START);
    LPCWSTR arguments[] = {u"-k, imgsvc"};
    if (!StartServiceW(service, 1, arguments)) {
        TraceServiceError("StartService() failed.\n", GetLastError());
    }
    if (service != nullptr) {
        CloseServiceHandle(service);
    }
    // A failed start also gets here; the poll then traces whatever state the service is in.
    const DWORD starting[] = {SERVICE_START_PENDING};
    WaitWhileServiceState(manager, starting, 1);
}

}  // namespace brenvik
