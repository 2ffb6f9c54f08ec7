// The service control manager double (see winsvc.h).
#include "winsvc.h"

#include "last_error.h"
#include "platform_internal.h"
#include "sleep.h"

#include <map>
#include <memory>
#include <set>
#include <sstream>

struct SC_HANDLE__ {
    bool manager;
    std::u16string service;  // folded name, for a service handle
    DWORD access;
};

namespace {

using platform_test::ServiceCall;
using platform_test::ServiceDelay;

struct Service {
    std::u16string name;  // as added
    DWORD state = SERVICE_STOPPED;
    ServiceDelay stop_delay;
    ServiceDelay start_delay;
    // A pending transition that ends at `until` (microseconds of the clock) into `next`.
    bool pending = false;
    DWORD next = 0;
    std::uint64_t until = 0;
};

struct Fault {
    DWORD error;
    int count;
};

struct State {
    std::map<std::u16string, Service> services;  // by folded name
    std::map<std::pair<ServiceCall, std::u16string>, Fault> faults;
    std::vector<std::string> calls;
    std::set<SC_HANDLE> handles;
};

State& state()
{
    static State s;
    return s;
}

std::u16string fold(std::u16string_view text)
{
    return platform_internal::folded(text);
}

std::string narrow(std::u16string_view text)
{
    return platform_internal::to_utf8(text);
}

std::u16string text_of(LPCWSTR text)
{
    return text != nullptr ? std::u16string(text) : std::u16string();
}

std::u16string folded_name(ServiceCall call, const std::u16string& name)
{
    return call == ServiceCall::open_manager ? std::u16string() : fold(name);
}

// Consumes one count of a configured fault; 0 when the call is to go ahead.
DWORD take_fault(ServiceCall call, const std::u16string& name)
{
    auto found = state().faults.find({call, folded_name(call, name)});
    if (found == state().faults.end() || found->second.count == 0) {
        return 0;
    }
    if (found->second.count > 0) {
        --found->second.count;
    }
    return found->second.error;
}

// Logs the call; on failure also sets the last error. Returns `ok`.
BOOL finish(const std::string& line, DWORD error)
{
    if (error != 0) {
        state().calls.push_back(line + " -> " + std::to_string(error));
        SetLastError(error);
        return FALSE;
    }
    state().calls.push_back(line);
    SetLastError(0);
    return TRUE;
}

// Brings a pending transition up to the clock's time.
void advance(Service& service)
{
    if (service.pending && platform_test::current_clock().now_microseconds() >= service.until) {
        service.state = service.next;
        service.pending = false;
    }
}

void begin_transition(Service& service, DWORD pending_state, DWORD next, ServiceDelay delay)
{
    service.state = pending_state;
    service.pending = delay.has_value();
    service.next = next;
    if (delay) {
        service.until = platform_test::current_clock().now_microseconds() + *delay * 1000;
        advance(service);
    }
}

Service* service_of(SC_HANDLE handle)
{
    if (handle == nullptr || state().handles.count(handle) == 0 || handle->manager) {
        return nullptr;
    }
    auto found = state().services.find(handle->service);
    return found != state().services.end() ? &found->second : nullptr;
}

std::string hex(DWORD value)
{
    std::ostringstream out;
    out << "0x" << std::hex << value;
    return out.str();
}

void fill(const Service& service, LPSERVICE_STATUS status)
{
    *status = SERVICE_STATUS{};
    status->dwServiceType = SERVICE_WIN32_SHARE_PROCESS;
    status->dwCurrentState = service.state;
}

}  // namespace

SC_HANDLE OpenSCManagerW(LPCWSTR machine, LPCWSTR database, DWORD access)
{
    const std::string line = "OpenSCManager " + hex(access);
    DWORD error = take_fault(ServiceCall::open_manager, u"");
    if (error == 0 && (machine != nullptr || database != nullptr)) {
        error = ERROR_INVALID_PARAMETER;
    }
    if (!finish(line, error)) {
        return nullptr;
    }
    SC_HANDLE handle = new SC_HANDLE__{true, std::u16string(), access};
    state().handles.insert(handle);
    return handle;
}

SC_HANDLE OpenServiceW(SC_HANDLE manager, LPCWSTR name, DWORD access)
{
    const std::u16string wanted = text_of(name);
    const std::string line = "OpenService " + narrow(wanted) + " " + hex(access);
    DWORD error = 0;
    if (manager == nullptr || state().handles.count(manager) == 0 || !manager->manager) {
        error = ERROR_INVALID_HANDLE;
    } else if (name == nullptr) {
        error = ERROR_INVALID_PARAMETER;
    } else if ((error = take_fault(ServiceCall::open_service, wanted)) != 0) {
    } else if (state().services.count(fold(wanted)) == 0) {
        error = ERROR_SERVICE_DOES_NOT_EXIST;
    }
    if (!finish(line, error)) {
        return nullptr;
    }
    SC_HANDLE handle = new SC_HANDLE__{false, fold(wanted), access};
    state().handles.insert(handle);
    return handle;
}

BOOL QueryServiceStatus(SC_HANDLE handle, LPSERVICE_STATUS status)
{
    Service* service = service_of(handle);
    const std::string line = "QueryServiceStatus " + (service ? narrow(service->name) : "?");
    DWORD error = 0;
    if (service == nullptr) {
        error = ERROR_INVALID_HANDLE;
    } else if ((handle->access & SERVICE_QUERY_STATUS) == 0) {
        error = ERROR_ACCESS_DENIED;
    } else if (status == nullptr) {
        error = ERROR_INVALID_PARAMETER;
    } else if ((error = take_fault(ServiceCall::query, service->name)) == 0) {
        advance(*service);
        fill(*service, status);
    }
    return finish(line, error);
}

BOOL ControlService(SC_HANDLE handle, DWORD control, LPSERVICE_STATUS status)
{
    Service* service = service_of(handle);
    const std::string line =
        "ControlService " + (service ? narrow(service->name) : "?") + " " + std::to_string(control);
    DWORD error = 0;
    if (service == nullptr) {
        error = ERROR_INVALID_HANDLE;
    } else if ((handle->access & SERVICE_STOP) == 0) {
        error = ERROR_ACCESS_DENIED;
    } else if (control != SERVICE_CONTROL_STOP || status == nullptr) {
        error = ERROR_INVALID_PARAMETER;
    } else if ((error = take_fault(ServiceCall::control, service->name)) == 0) {
        advance(*service);
        if (service->state == SERVICE_STOPPED) {
            error = ERROR_SERVICE_NOT_ACTIVE;
        } else if (service->state == SERVICE_START_PENDING ||
                   service->state == SERVICE_STOP_PENDING) {
            error = ERROR_SERVICE_CANNOT_ACCEPT_CTRL;
        } else {
            begin_transition(*service, SERVICE_STOP_PENDING, SERVICE_STOPPED, service->stop_delay);
            fill(*service, status);
        }
    }
    return finish(line, error);
}

BOOL StartServiceW(SC_HANDLE handle, DWORD argc, LPCWSTR* argv)
{
    Service* service = service_of(handle);
    std::string line = "StartService " + (service ? narrow(service->name) : "?") + " [";
    for (DWORD i = 0; argv != nullptr && i < argc; ++i) {
        line += (i > 0 ? "|" : "") + narrow(text_of(argv[i]));
    }
    line += "]";
    DWORD error = 0;
    if (service == nullptr) {
        error = ERROR_INVALID_HANDLE;
    } else if ((handle->access & SERVICE_START) == 0) {
        error = ERROR_ACCESS_DENIED;
    } else if (argc > 0 && argv == nullptr) {
        error = ERROR_INVALID_PARAMETER;
    } else if ((error = take_fault(ServiceCall::start, service->name)) == 0) {
        advance(*service);
        if (service->state != SERVICE_STOPPED) {
            error = ERROR_SERVICE_ALREADY_RUNNING;
        } else {
            begin_transition(*service, SERVICE_START_PENDING, SERVICE_RUNNING,
                             service->start_delay);
        }
    }
    return finish(line, error);
}

BOOL CloseServiceHandle(SC_HANDLE handle)
{
    if (handle == nullptr || state().handles.erase(handle) == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    delete handle;
    return TRUE;
}

namespace platform_test {

void services_clear()
{
    for (SC_HANDLE handle : state().handles) {
        delete handle;
    }
    state() = State{};
}

void add_service(const std::u16string& name, DWORD initial, ServiceDelay stop_delay,
                 ServiceDelay start_delay)
{
    Service service;
    service.name = name;
    service.state = initial;
    service.stop_delay = stop_delay;
    service.start_delay = start_delay;
    state().services[fold(name)] = service;
}

DWORD service_state(const std::u16string& name)
{
    auto found = state().services.find(fold(name));
    if (found == state().services.end()) {
        return 0;
    }
    advance(found->second);
    return found->second.state;
}

void fail_service_call(ServiceCall call, const std::u16string& name, DWORD error, int count)
{
    state().faults[{call, folded_name(call, name)}] = Fault{error, count};
}

std::vector<std::string> service_calls()
{
    return state().calls;
}

int open_service_handles()
{
    return static_cast<int>(state().handles.size());
}

}  // namespace platform_test
