// The service control manager: connect, open a service, query its status, send it the stop
// control and start it.
//
// The services are a test double that tests configure (platform_test below). A service changes
// state on its own only with the clock of sleep.h: after the stop control it stays in
// SERVICE_STOP_PENDING for the time the test set (or for ever), and after a start in
// SERVICE_START_PENDING likewise. Failures set the thread's last error with the platform's codes.
#pragma once

#include "wintypes.h"

#include <optional>
#include <string>
#include <vector>

struct SC_HANDLE__;
using SC_HANDLE = SC_HANDLE__*;

// Access rights.
inline constexpr DWORD SC_MANAGER_CONNECT = 0x0001;
inline constexpr DWORD SERVICE_QUERY_STATUS = 0x0004;
inline constexpr DWORD SERVICE_START = 0x0010;
inline constexpr DWORD SERVICE_STOP = 0x0020;

inline constexpr DWORD SERVICE_CONTROL_STOP = 0x00000001;

// Service states.
inline constexpr DWORD SERVICE_STOPPED = 1;
inline constexpr DWORD SERVICE_START_PENDING = 2;
inline constexpr DWORD SERVICE_STOP_PENDING = 3;
inline constexpr DWORD SERVICE_RUNNING = 4;
inline constexpr DWORD SERVICE_CONTINUE_PENDING = 5;
inline constexpr DWORD SERVICE_PAUSE_PENDING = 6;
inline constexpr DWORD SERVICE_PAUSED = 7;

inline constexpr DWORD SERVICE_WIN32_SHARE_PROCESS = 0x20;

// Error codes of the service calls.
inline constexpr LONG ERROR_DEPENDENT_SERVICES_RUNNING = 1051;
inline constexpr LONG ERROR_INVALID_SERVICE_CONTROL = 1052;
inline constexpr LONG ERROR_SERVICE_REQUEST_TIMEOUT = 1053;
inline constexpr LONG ERROR_SERVICE_NO_THREAD = 1054;
inline constexpr LONG ERROR_SERVICE_DATABASE_LOCKED = 1055;
inline constexpr LONG ERROR_SERVICE_ALREADY_RUNNING = 1056;
inline constexpr LONG ERROR_SERVICE_DISABLED = 1058;
inline constexpr LONG ERROR_SERVICE_DOES_NOT_EXIST = 1060;
inline constexpr LONG ERROR_SERVICE_CANNOT_ACCEPT_CTRL = 1061;
inline constexpr LONG ERROR_SERVICE_NOT_ACTIVE = 1062;
inline constexpr LONG ERROR_SERVICE_DEPENDENCY_FAIL = 1068;
inline constexpr LONG ERROR_SERVICE_LOGON_FAILED = 1069;
inline constexpr LONG ERROR_SERVICE_MARKED_FOR_DELETE = 1072;
inline constexpr LONG ERROR_SERVICE_DEPENDENCY_DELETED = 1075;
inline constexpr LONG ERROR_SHUTDOWN_IN_PROGRESS = 1115;

struct SERVICE_STATUS {
    DWORD dwServiceType;
    DWORD dwCurrentState;
    DWORD dwControlsAccepted;
    DWORD dwWin32ExitCode;
    DWORD dwServiceSpecificExitCode;
    DWORD dwCheckPoint;
    DWORD dwWaitHint;
};
using LPSERVICE_STATUS = SERVICE_STATUS*;

// Machine and database must be null (this machine, the active database).
SC_HANDLE OpenSCManagerW(LPCWSTR machine, LPCWSTR database, DWORD access);
// Service names compare ignoring case. ERROR_SERVICE_DOES_NOT_EXIST for an unknown name.
SC_HANDLE OpenServiceW(SC_HANDLE manager, LPCWSTR name, DWORD access);
BOOL QueryServiceStatus(SC_HANDLE service, LPSERVICE_STATUS status);
// Only SERVICE_CONTROL_STOP is known: ERROR_SERVICE_NOT_ACTIVE when the service is stopped,
// ERROR_SERVICE_CANNOT_ACCEPT_CTRL while it is pending.
BOOL ControlService(SC_HANDLE service, DWORD control, LPSERVICE_STATUS status);
// ERROR_SERVICE_ALREADY_RUNNING unless the service is stopped.
BOOL StartServiceW(SC_HANDLE service, DWORD argc, LPCWSTR* argv);
BOOL CloseServiceHandle(SC_HANDLE handle);

namespace platform_test {

// How long a transition lasts, in milliseconds of the platform clock; none: for ever.
using ServiceDelay = std::optional<std::uint64_t>;

enum class ServiceCall { open_manager, open_service, query, control, start };

// Clears the services, their faults and the call log.
void services_clear();
// Adds (or replaces) a service in `state`. Stopping takes `stop_delay`, starting `start_delay`.
void add_service(const std::u16string& name, DWORD state, ServiceDelay stop_delay = 0,
                 ServiceDelay start_delay = 0);
// The service's state now (0 for an unknown service).
DWORD service_state(const std::u16string& name);
// The call on the service (or, for open_manager, on the manager) fails with `error` the next
// `count` times (count -1: always).
void fail_service_call(ServiceCall call, const std::u16string& name, DWORD error, int count = -1);
// One line per call, in order, for example "OpenService stisvc 0x20", "ControlService stisvc 1",
// "StartService stisvc [-k, imgsvc]"; failed calls end in " -> <error>".
std::vector<std::string> service_calls();
// Service and manager handles opened and not yet closed.
int open_service_handles();

}  // namespace platform_test
