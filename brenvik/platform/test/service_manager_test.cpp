// The service control manager double: handles and rights, the stop and start transitions on the
// platform clock, the error codes of each refusal, configured faults and the call log.
#include <gtest/gtest.h>

#include "last_error.h"
#include "sleep.h"
#include "winsvc.h"

namespace {

class ServiceManager : public testing::Test {
protected:
    // Services and the clock are shared by the tests in this program, so both are put back before
    // each one.
    void SetUp() override
    {
        platform_test::services_clear();
        platform_test::default_clock().reset();
    }
    void TearDown() override
    {
        // Counted before the services are cleared, so that the clearing cannot affect the number.
        EXPECT_EQ(platform_test::open_service_handles(), 0);
        platform_test::services_clear();
    }
    // Needs a handle with SERVICE_QUERY_STATUS. Each call adds a QueryServiceStatus line to the
    // call log, which matters to tests that compare the whole log.
    DWORD query(SC_HANDLE service)
    {
        SERVICE_STATUS status{};
        EXPECT_TRUE(QueryServiceStatus(service, &status));
        return status.dwCurrentState;
    }
};

TEST_F(ServiceManager, StopThenStartFollowTheClock)
{
    // The stop takes 2500 ms and the start 1000 ms. After 2000 ms the service is still stopping;
    // another 500 ms completes the stop.
    platform_test::add_service(u"stisvc", SERVICE_RUNNING, 2500, 1000);
    SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT);
    ASSERT_NE(manager, nullptr);
    SC_HANDLE service =
        OpenServiceW(manager, u"StiSvc", SERVICE_QUERY_STATUS | SERVICE_STOP | SERVICE_START);
    ASSERT_NE(service, nullptr);

    SERVICE_STATUS status{};
    ASSERT_TRUE(ControlService(service, SERVICE_CONTROL_STOP, &status));
    EXPECT_EQ(status.dwCurrentState, SERVICE_STOP_PENDING);
    Sleep(2000);
    EXPECT_EQ(query(service), SERVICE_STOP_PENDING);
    Sleep(500);
    EXPECT_EQ(query(service), SERVICE_STOPPED);

    // A single argument that happens to contain a comma; the log shows it whole, in brackets.
    LPCWSTR args[] = {u"-k, imgsvc"};
    ASSERT_TRUE(StartServiceW(service, 1, args));
    EXPECT_EQ(query(service), SERVICE_START_PENDING);
    Sleep(1000);
    EXPECT_EQ(query(service), SERVICE_RUNNING);
    EXPECT_EQ(platform_test::service_state(u"STISVC"), SERVICE_RUNNING);

    EXPECT_TRUE(CloseServiceHandle(service));
    EXPECT_TRUE(CloseServiceHandle(manager));
    // The rights appear in hexadecimal: query 0x4, start 0x10 and stop 0x20 give 0x34. OpenService
    // logs the name as the caller spelled it, later calls log the registered name. The four status
    // lines come from the four query calls; service_state and the closing of handles leave none.
    EXPECT_EQ(
        platform_test::service_calls(),
        (std::vector<std::string>{"OpenSCManager 0x1", "OpenService StiSvc 0x34",
                                  "ControlService stisvc 1", "QueryServiceStatus stisvc",
                                  "QueryServiceStatus stisvc", "StartService stisvc [-k, imgsvc]",
                                  "QueryServiceStatus stisvc", "QueryServiceStatus stisvc"}));
}

TEST_F(ServiceManager, ZeroDelayTransitionsAreImmediate)
{
    // Without delays the stop is complete by the time ControlService fills in the status, so no
    // pending state is seen.
    platform_test::add_service(u"stisvc", SERVICE_RUNNING);
    SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT);
    SC_HANDLE service = OpenServiceW(manager, u"stisvc", SERVICE_STOP | SERVICE_QUERY_STATUS);
    SERVICE_STATUS status{};
    ASSERT_TRUE(ControlService(service, SERVICE_CONTROL_STOP, &status));
    EXPECT_EQ(status.dwCurrentState, SERVICE_STOPPED);
    CloseServiceHandle(service);
    CloseServiceHandle(manager);
}

TEST_F(ServiceManager, AStuckServiceStaysPending)
{
    // Passing nullopt for both delays gives a transition that does not finish, even after the hour
    // slept below.
    platform_test::add_service(u"stisvc", SERVICE_STOP_PENDING, std::nullopt, std::nullopt);
    SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT);
    SC_HANDLE service =
        OpenServiceW(manager, u"stisvc", SERVICE_STOP | SERVICE_START | SERVICE_QUERY_STATUS);
    Sleep(3'600'000);
    EXPECT_EQ(query(service), SERVICE_STOP_PENDING);
    SERVICE_STATUS status{};
    EXPECT_FALSE(ControlService(service, SERVICE_CONTROL_STOP, &status));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_SERVICE_CANNOT_ACCEPT_CTRL});
    LPCWSTR args[] = {u"-k, imgsvc"};
    // A service that is still stopping counts as running for a start request, hence this code.
    EXPECT_FALSE(StartServiceW(service, 1, args));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_SERVICE_ALREADY_RUNNING});
    CloseServiceHandle(service);
    CloseServiceHandle(manager);
}

TEST_F(ServiceManager, RefusalsSetTheirErrorCodes)
{
    platform_test::add_service(u"stisvc", SERVICE_STOPPED);
    SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT);
    // GetLastError is read straight after each refusal, because a later call could replace the
    // code.
    EXPECT_EQ(OpenServiceW(manager, u"other", SERVICE_STOP), nullptr);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_SERVICE_DOES_NOT_EXIST});
    EXPECT_EQ(OpenServiceW(nullptr, u"stisvc", SERVICE_STOP), nullptr);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE});

    SC_HANDLE stop_only = OpenServiceW(manager, u"stisvc", SERVICE_STOP);
    SERVICE_STATUS status{};
    EXPECT_FALSE(QueryServiceStatus(stop_only, &status));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_ACCESS_DENIED});
    // The handle has the stop right, so this call gets past the rights check and fails on the
    // state of the service instead. The query and the start fail on rights.
    EXPECT_FALSE(ControlService(stop_only, SERVICE_CONTROL_STOP, &status));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_SERVICE_NOT_ACTIVE});
    EXPECT_FALSE(StartServiceW(stop_only, 0, nullptr));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_ACCESS_DENIED});
    // A manager handle is open and valid but of the wrong kind, which is reported as an invalid
    // handle.
    EXPECT_FALSE(QueryServiceStatus(manager, &status));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE});

    EXPECT_TRUE(CloseServiceHandle(stop_only));
    EXPECT_FALSE(CloseServiceHandle(stop_only));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE});
    EXPECT_TRUE(CloseServiceHandle(manager));
}

TEST_F(ServiceManager, ConfiguredFaultsFailTheirCallsForTheirCount)
{
    platform_test::add_service(u"stisvc", SERVICE_RUNNING);
    // A count of 1 fails just the first open; the next one succeeds and provides the manager for
    // the rest of the test.
    platform_test::fail_service_call(platform_test::ServiceCall::open_manager, u"",
                                     ERROR_ACCESS_DENIED, 1);
    EXPECT_EQ(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT), nullptr);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_ACCESS_DENIED});
    SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT);
    ASSERT_NE(manager, nullptr);

    // No count is given, so the fault outlasts all three queries below. The name matches without
    // regard to case.
    platform_test::fail_service_call(platform_test::ServiceCall::query, u"STISVC",
                                     ERROR_SERVICE_DATABASE_LOCKED);
    SC_HANDLE service = OpenServiceW(manager, u"stisvc", SERVICE_QUERY_STATUS);
    SERVICE_STATUS status{};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(QueryServiceStatus(service, &status));
        EXPECT_EQ(GetLastError(), DWORD{ERROR_SERVICE_DATABASE_LOCKED});
    }
    CloseServiceHandle(service);
    CloseServiceHandle(manager);
    const std::vector<std::string> calls = platform_test::service_calls();
    // Two manager opens, one service open and three queries make 6. Failed calls are logged too,
    // with the error code after the arrow.
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0], "OpenSCManager 0x1 -> 5");
    EXPECT_EQ(calls[5], "QueryServiceStatus stisvc -> 1055");
}

}  // namespace
