// Trace texts of the WIA service restart, as tests expect them, and a helper to repeat them.
#pragma once

#include <string>

namespace service_traces {

// Both lines appear only with a non-null manager; a null one ends the restart after the first.
inline const std::string kRestartCalled = "RestartWIAService() called.\nStopWIAService() called.\n";
inline const std::string kNotActive =
    "ControlService(SERVICE_CONTROL_STOP) failed.\n"
    "ERROR_SERVICE_NOT_ACTIVE:The service has not been started.\n";
inline const std::string kCannotAccept =
    "ControlService(SERVICE_CONTROL_STOP) failed.\n"
    "ERROR_SERVICE_CANNOT_ACCEPT_CTRL:The requested control code cannot be sent to the service "
    "because the state of the service is SERVICE_STOPPED, SERVICE_START_PENDING, or "
    "SERVICE_STOP_PENDING.\n";
// Also the refusal expected when the service is stuck in SERVICE_STOP_PENDING, not just when it
// runs.
inline const std::string kAlreadyRunning =
    "StartService() failed.\n"
    "ERROR_SERVICE_ALREADY_RUNNING:An instance of the service is already running.\n";

// Repeat("SERVICE_STOP_PENDING\n", 3) gives three lines; a count of 0 or less gives an empty
// string.
inline std::string Repeat(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

}  // namespace service_traces
