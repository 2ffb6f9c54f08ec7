// Test support: the allocation-failure sweep of an operator pipeline. The pipeline runs with the
// first, second, ... allocation request refused until a run completes: every run must leave
// nothing behind, every refused one must end with ZELK_Status::ERROR_MEMORY, and the completed
// one is checked against the clean result.
//
//   expect_allocation_sweep(image, build)          the clean run of build gives the bytes
//   expect_clean_allocation_failures(run, want)    run(n) -> PipelineResult; at least one refusal
//   expect_clean_failures(run, check, min)         check(result) judges the completed run
//   sweep_pipeline(run, check, limit)              the common loop; answers the refused runs
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "zelk_failuresweep.h"
#include "zelk_status.h"
#include "zelk_testimage.h"

namespace zelk_test {

template <class Run, class Check>
std::size_t sweep_pipeline(const Run& run, const Check& check, std::size_t limit)
{
    return sweep_failing_allocations(
        [&](std::size_t n) {
            const PipelineResult got = run(n);
            EXPECT_EQ(got.leaked, 0u) << "failing allocation " << n;
            if (got.status == zelk::ZELK_Status::SUCCESS) {
                SCOPED_TRACE("failing allocation " + std::to_string(n));
                check(got);
                return true;
            }
            EXPECT_EQ(got.status, zelk::ZELK_Status::ERROR_MEMORY)
                << "failing allocation " << n << ": " << got.function << " " << got.line;
            return false;
        },
        limit, "the pipeline");
}

// The completed run gives the bytes of the clean one. Answers the number of refused runs.
inline std::size_t expect_allocation_sweep(const TestImage& image, const BuildStage& build,
                                           std::size_t limit = 400)
{
    const PipelineResult clean = run_pipeline(image, build);
    EXPECT_EQ(clean.status, zelk::ZELK_Status::SUCCESS) << clean.function << " " << clean.line;
    return sweep_pipeline([&](std::size_t n) { return run_pipeline(image, build, n); },
                          [&](const PipelineResult& r) { EXPECT_EQ(r.bytes, clean.bytes); }, limit);
}

// run(n) is a pipeline with the n-th allocation refused; the completed run gives expected, and
// at least one run is refused.
template <class Run>
void expect_clean_allocation_failures(const Run& run, const std::vector<unsigned char>& expected)
{
    EXPECT_GT(sweep_pipeline(
                  run, [&](const PipelineResult& r) { EXPECT_EQ(r.bytes, expected); }, 400),
              0u);
}

// check(result) judges the completed run; at least min_failures runs are refused.
template <class Run, class Check>
void expect_clean_failures(const Run& run, const Check& check, std::size_t min_failures,
                           std::size_t limit = 2000)
{
    EXPECT_GE(sweep_pipeline(run, check, limit), min_failures);
}

}  // namespace zelk_test
