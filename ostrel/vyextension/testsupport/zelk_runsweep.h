// Test support: the allocation-failure sweep over a pipeline run.
//
//   expect_clean_failures([&](std::size_t n) { return run_with_failing_allocation(n); },
//                         [&](const PipelineResult& r) { EXPECT_EQ(r.bytes, want); }, 5);
//
// Runs with the n-th allocation failing for n = 1, 2, ... until a run succeeds: every failed
// run must end with ERROR_MEMORY, every run must leave nothing behind, the succeeding run is
// checked, and at least min_failures runs must have failed on the way.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>

#include "zelk_status.h"
#include "zelk_testimage.h"

namespace zelk_test {

template <class Run, class Check>
void expect_clean_failures(Run run, Check check, std::size_t min_failures, std::size_t limit = 2000)
{
    bool completed = false;
    std::size_t failures = 0;
    for (std::size_t fail_at = 1; fail_at < limit && !completed; ++fail_at) {
        const PipelineResult got = run(fail_at);
        EXPECT_EQ(got.leaked, 0u) << "failing allocation " << fail_at;
        if (got.status == zelk::ZELK_Status::SUCCESS) {
            SCOPED_TRACE("failing allocation " + std::to_string(fail_at));
            check(got);
            completed = true;
        } else {
            EXPECT_EQ(got.status, zelk::ZELK_Status::ERROR_MEMORY)
                << "failing allocation " << fail_at << ": " << got.function;
            ++failures;
        }
    }
    EXPECT_TRUE(completed);
    EXPECT_GE(failures, min_failures);
}

}  // namespace zelk_test
