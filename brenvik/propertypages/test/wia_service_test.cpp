// The restart of "stisvc" against the service manager double, on the virtual clock: every trace
// compared as text, and the sleeps the waits take.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform_test.h"
#include "service_traces.h"
#include "sleep.h"
#include "wia_service.h"

namespace {

using namespace service_traces;

using brenvik::RestartWIAService;

// Shared setup for the restart tests: each one registers "stisvc" in a chosen state, runs the
// restart and compares the full debug text, so an extra, missing or reordered trace line fails it.
// No real time passes, because waits are recorded by the virtual clock.
class WiaService : public testing::Test {
protected:
    void SetUp() override
    {
        platform_test::reset();
        platform_test::services_clear();
        platform_test::default_clock().reset();
    }
    void TearDown() override
    {
        // Counted before the services are cleared, so a handle the restart left open fails the
        // test that leaked it.
        EXPECT_EQ(platform_test::open_service_handles(), 0);
        platform_test::services_clear();
    }
    // The manager handle belongs to this helper, which opens and closes it; RestartWIAService only
    // borrows it. A failed ASSERT leaves this helper alone, not the calling test, whose own
    // expectations still run.
    void restart()
    {
        SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT);
        ASSERT_NE(manager, nullptr);
        RestartWIAService(manager);
        CloseServiceHandle(manager);
    }
    // The expected sleep list, one entry of 1000 ms per wait round. Comparing whole lists checks
    // the length of each sleep as well as the total, so two sleeps of 500 would not pass for one
    // of 1000.
    static std::vector<std::uint32_t> Seconds(std::size_t count)
    {
        return std::vector<std::uint32_t>(count, 1000);
    }
    static const std::vector<std::uint32_t>& sleeps()
    {
        return platform_test::default_clock().sleeps();
    }
};

// A stop of 2500 ms is seen pending at 0, 1000 and 2000 ms and finished at 3000; a start of 1500
// ms is pending at 0 and 1000 and running at 2000. Each pending line costs one sleep, 3 + 2 = 5,
// while the state that ends a wait is traced without one.
TEST_F(WiaService, StopsAndStartsARunningService)
{
    platform_test::add_service(u"stisvc", SERVICE_RUNNING, 2500, 1500);
    restart();
    EXPECT_EQ(platform_test::debug_text(),
              kRestartCalled + "SERVICE_RUNNING\n" + Repeat("SERVICE_STOP_PENDING\n", 3) +
                  "SERVICE_STOPPED\n" + Repeat("SERVICE_START_PENDING\n", 2) + "SERVICE_RUNNING\n");
    EXPECT_EQ(sleeps(), Seconds(5));
    EXPECT_EQ(platform_test::service_state(u"stisvc"), SERVICE_RUNNING);
    // A control or start that succeeds leaves no trace of its own, so the call log has to prove
    // both were issued. Control 1 is SERVICE_CONTROL_STOP. The two searches check presence, not
    // order.
    const std::vector<std::string> calls = platform_test::service_calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "ControlService stisvc 1"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "StartService stisvc [-k, imgsvc]"),
              calls.end());
}

// The stop control is sent even to a stopped service and its refusal is only traced; the start
// follows regardless. With a start time of 0 the first query afterwards already reads
// SERVICE_RUNNING, so nothing sleeps.
TEST_F(WiaService, AStoppedServiceIsOnlyStarted)
{
    platform_test::add_service(u"stisvc", SERVICE_STOPPED, 0, 0);
    restart();
    EXPECT_EQ(platform_test::debug_text(), kRestartCalled + "SERVICE_STOPPED\n" + kNotActive +
                                               "SERVICE_STOPPED\n" + "SERVICE_RUNNING\n");
    EXPECT_TRUE(sleeps().empty());
    EXPECT_EQ(platform_test::service_state(u"stisvc"), SERVICE_RUNNING);
}

// Stuck before the stop control: 60 polls a second apart, the control refused, 60 more polls,
// the start refused.
TEST_F(WiaService, AServiceStuckStoppingBeforeTheControlDelaysTwoMinutes)
{
    // With std::nullopt for the times, the pending state never ends.
    platform_test::add_service(u"stisvc", SERVICE_STOP_PENDING, std::nullopt, std::nullopt);
    restart();
    // The last SERVICE_STOP_PENDING comes from the query after the refused start. That wait ends
    // on it at once, which is why 121 state lines go with 120 sleeps.
    EXPECT_EQ(platform_test::debug_text(), kRestartCalled + Repeat("SERVICE_STOP_PENDING\n", 60) +
                                               kCannotAccept +
                                               Repeat("SERVICE_STOP_PENDING\n", 60) +
                                               kAlreadyRunning + "SERVICE_STOP_PENDING\n");
    EXPECT_EQ(sleeps(), Seconds(120));
}

// Here the control is accepted but the stop never completes. The wait gives up after 60 rounds and
// the start is tried anyway, refused because the service still counts as running.
TEST_F(WiaService, AServiceStuckAfterTheControlDelaysTheStartBySixtySeconds)
{
    platform_test::add_service(u"stisvc", SERVICE_RUNNING, std::nullopt, 0);
    restart();
    EXPECT_EQ(platform_test::debug_text(), kRestartCalled + "SERVICE_RUNNING\n" +
                                               Repeat("SERVICE_STOP_PENDING\n", 60) +
                                               kAlreadyRunning + "SERVICE_STOP_PENDING\n");
    EXPECT_EQ(sleeps(), Seconds(60));
    // 60 sleeps of 1000 ms make 60,000,000 microseconds: only the sleeps move the clock, the
    // service calls take no time on it.
    EXPECT_EQ(platform_test::default_clock().now_microseconds(), 60'000'000u);
}

// Calls the wait directly with a state that never changes and is in the list, which shows that the
// limit of 60 rounds belongs to the wait itself and not to the pending states.
TEST_F(WiaService, WaitsAtMostSixtyRoundsWhatEverTheState)
{
    platform_test::add_service(u"stisvc", SERVICE_PAUSED);
    SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT);
    const DWORD paused[] = {SERVICE_PAUSED, SERVICE_RUNNING};
    brenvik::WaitWhileServiceState(manager, paused, 2);
    CloseServiceHandle(manager);
    EXPECT_EQ(platform_test::debug_text(), Repeat("SERVICE_PAUSED\n", 60));
    EXPECT_EQ(sleeps(), Seconds(60));
}

// A query that fails ends its wait at once, without a sleep or a retry. The text appears three
// times, once for each wait: before the stop control, after it and after the start. Neither the
// control nor the start is traced as failed, so a failed query does not abort the restart.
TEST_F(WiaService, FailedQueriesCountAsNoState)
{
    platform_test::add_service(u"stisvc", SERVICE_RUNNING);
    platform_test::fail_service_call(platform_test::ServiceCall::query, u"stisvc",
                                     ERROR_SERVICE_DATABASE_LOCKED);
    restart();
    const std::string failed_query = "QueryServiceStatus(SERVICE_QUERY_STATUS) failed.\n"
                                     "ERROR_SERVICE_DATABASE_LOCKED:The database is locked.\n";
    EXPECT_EQ(platform_test::debug_text(), kRestartCalled + Repeat(failed_query, 3));
    EXPECT_TRUE(sleeps().empty());
}

// No service is registered. The stop part adds nothing beyond its own call line, and the start is
// still attempted, so its invalid handle is the one error traced.
TEST_F(WiaService, AMissingServiceIsOnlyTraced)
{
    restart();
    EXPECT_EQ(platform_test::debug_text(),
              kRestartCalled + "StartService() failed.\n"
                               "ERROR_INVALID_HANDLE:The specified handle was not obtained using "
                               "CreateService or OpenService, or the handle is no longer valid.\n");
}

TEST_F(WiaService, ANullManagerOnlyTracesTheCall)
{
    // Called directly because restart() insists on a valid manager. The text is spelled out since
    // kRestartCalled also holds the StopWIAService() line, which must not appear here.
    RestartWIAService(nullptr);
    EXPECT_EQ(platform_test::debug_text(), "RestartWIAService() called.\n");
    EXPECT_TRUE(platform_test::service_calls().empty());
}

struct ErrorCase {
    DWORD code;
    const char* text;
};

// Found by googletest through argument-dependent lookup; without it a failing case would be shown
// as the raw bytes of the struct.
void PrintTo(const ErrorCase& c, std::ostream* out)
{
    *out << "code " << c.code;
}

class ServiceErrorText : public testing::TestWithParam<ErrorCase> {};

TEST_P(ServiceErrorText, FollowsTheMessage)
{
    // This suite does not derive from WiaService, so each case clears the debug text itself.
    platform_test::reset();
    brenvik::TraceServiceError("StartService() failed.\n", GetParam().code);
    EXPECT_EQ(platform_test::debug_text(),
              std::string("StartService() failed.\n") + GetParam().text);
}

// The texts for 1056, 1061 and 1062 are repeated in service_traces.h, so a change of wording has
// to be made in both places. The last three codes, 1060, 0 and 1057, have no explanation: only the
// caller's message may be traced.
INSTANTIATE_TEST_SUITE_P(
    Codes, ServiceErrorText,
    testing::Values(
        ErrorCase{3, "ERROR_PATH_NOT_FOUND:The service binary file could not be found.\n"},
        ErrorCase{5, "ERROR_ACCESS_DENIED:The handle does not have the SERVICE_START access "
                     "right.\n"},
        ErrorCase{6, "ERROR_INVALID_HANDLE:The specified handle was not obtained using "
                     "CreateService or OpenService, or the handle is no longer valid.\n"},
        ErrorCase{87, "ERROR_INVALID_PARAMETER:The requested control code is undefined.\n"},
        ErrorCase{1051, "ERROR_DEPENDENT_SERVICES_RUNNING:The service cannot be stopped because "
                        "other running services are dependent on it.\n"},
        ErrorCase{1052, "ERROR_INVALID_SERVICE_CONTROL:The requested control code is not valid, "
                        "or it is unacceptable to the service.\n"},
        ErrorCase{1053, "ERROR_SERVICE_REQUEST_TIMEOUT:The process for the service was started, "
                        "but it did not call StartServiceCtrlDispatcher, or the thread that "
                        "called StartServiceCtrlDispatcher may be blocked in a control handler "
                        "function.\n"},
        ErrorCase{1054, "ERROR_SERVICE_NO_THREAD:A thread could not be created for the "
                        "service.\n"},
        ErrorCase{1055, "ERROR_SERVICE_DATABASE_LOCKED:The database is locked.\n"},
        ErrorCase{1056, "ERROR_SERVICE_ALREADY_RUNNING:An instance of the service is already "
                        "running.\n"},
        ErrorCase{1058, "ERROR_SERVICE_DISABLED:The service has been disabled.\n"},
        ErrorCase{1061, "ERROR_SERVICE_CANNOT_ACCEPT_CTRL:The requested control code cannot be "
                        "sent to the service because the state of the service is "
                        "SERVICE_STOPPED, SERVICE_START_PENDING, or SERVICE_STOP_PENDING.\n"},
        ErrorCase{1062, "ERROR_SERVICE_NOT_ACTIVE:The service has not been started.\n"},
        ErrorCase{1068, "ERROR_SERVICE_DEPENDENCY_FAIL:The service depends on another service "
                        "that has failed to start.\n"},
        ErrorCase{1069, "ERROR_SERVICE_LOGON_FAILED:The service did not start due to a logon "
                        "failure. This error occurs if the service is configured to run under "
                        "an account that does not have the \"Log on as a service\" right.\n"},
        ErrorCase{1072, "ERROR_SERVICE_MARKED_FOR_DELETE:The service has been marked for "
                        "deletion.\n"},
        ErrorCase{1075, "ERROR_SERVICE_DEPENDENCY_DELETED:The service depends on a service that "
                        "does not exist or has been marked for deletion.\n"},
        ErrorCase{1115, "ERROR_SHUTDOWN_IN_PROGRESS:The system is shutting down.\n"},
        ErrorCase{1060, ""}, ErrorCase{0, ""}, ErrorCase{1057, ""}));

}  // namespace
