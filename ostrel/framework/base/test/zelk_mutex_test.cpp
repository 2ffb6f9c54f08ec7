// The handler's lock: its owner may take it again; other threads wait for the last unlock.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "zelk_firsterrorhandler.h"
#include "zelk_mutex.h"

namespace {

TEST(ZelkMutex, OwnerLocksAgainAndOthersWaitForTheLastUnlock)
{
    zelk::ZELK_Mutex mutex;
    mutex.lock();
    mutex.lock();
    std::atomic<int> stage{0};
    std::thread other([&] {
        mutex.lock();
        stage = 2;
        mutex.unlock();
    });
    mutex.unlock();
    stage = 1;
    mutex.unlock();
    other.join();
    EXPECT_EQ(stage.load(), 2);
}

TEST(ZelkFirstErrorHandler, ReportsFromSeveralThreadsKeepOneWholeRecord)
{
    zelk::ZELK_FirstErrorHandler handler(nullptr);
    std::thread a([&] {
        for (int i = 0; i < 200; ++i)
            handler.report(zelk::ZELK_Status::WARNING, "ZELK_A::a()", "zelk_a", 1);
    });
    std::thread b([&] {
        for (int i = 0; i < 200; ++i)
            handler.report(zelk::ZELK_Status::ERROR_DATA, "ZELK_B::b()", "zelk_b", 2);
    });
    a.join();
    b.join();
    // Whoever came first, the error took over and nothing replaced it.
    EXPECT_EQ(handler.status().code(), zelk::ZELK_Status::ERROR_DATA);
    EXPECT_STREQ(handler.status().function(), "ZELK_B::b()");
    EXPECT_STREQ(handler.status().file(), "zelk_b");
    EXPECT_EQ(handler.status().line(), 2);
}

}  // namespace
