// The exports' exception barrier: whatever an export's body throws, the caller receives the
// export's failure result; a body that returns hands its result through unchanged.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "ostrel.h"
#include "ostrel_frame.h"

namespace {

using ostrel::exportBarrier;

TEST(ExportBarrier, AReturningBodyGivesItsResult)
{
    EXPECT_EQ(exportBarrier(OSTREL_E_FAIL, [] { return OSTREL_S_OK; }), OSTREL_S_OK);
    EXPECT_EQ(exportBarrier(0, [] { return 1; }), 1);
    EXPECT_EQ(exportBarrier(0, [] { return 24576; }), 24576);
}

TEST(ExportBarrier, AnythingThrownGivesTheFailureResult)
{
    EXPECT_EQ(exportBarrier(OSTREL_E_FAIL, []() -> std::int32_t { throw std::bad_alloc(); }),
              OSTREL_E_FAIL);
    EXPECT_EQ(exportBarrier(0, []() -> std::int32_t { throw std::runtime_error("x"); }), 0);
    EXPECT_EQ(exportBarrier(0, []() -> std::int32_t { throw "text"; }), 0);
    EXPECT_EQ(exportBarrier(7, []() -> std::int32_t { throw 42; }), 7);
}

TEST(ExportBarrier, ObjectsOfTheBodyAreEndedOnTheWayOut)
{
    int ended = 0;
    struct Guard {
        int& ended;
        ~Guard() { ++ended; }
    };
    EXPECT_EQ(exportBarrier(0,
                            [&]() -> std::int32_t {
                                Guard guard{ended};
                                throw std::bad_alloc();
                            }),
              0);
    EXPECT_EQ(ended, 1);
}

}  // namespace
