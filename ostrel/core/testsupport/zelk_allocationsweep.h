// Test support: the allocation-failure sweep of one pipeline. The pipeline runs once cleanly,
// then once with each allocation request in turn refused: every such run must end with
// ZELK_Status::ERROR_MEMORY and leave nothing behind, until the first n past the last request,
// which must give the clean bytes again. Returns the number of refused runs.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>

#include "zelk_status.h"
#include "zelk_testimage.h"

namespace zelk_test {

inline std::size_t expect_allocation_sweep(const TestImage& image, const BuildStage& build,
                                           std::size_t limit = 400)
{
    const PipelineResult clean = run_pipeline(image, build);
    EXPECT_EQ(clean.status, zelk::ZELK_Status::SUCCESS) << clean.function << " " << clean.line;
    std::size_t failed = 0;
    for (std::size_t n = 1; n < limit; ++n) {
        const PipelineResult r = run_pipeline(image, build, n);
        EXPECT_EQ(r.leaked, 0u) << "allocation " << n;
        if (r.status == zelk::ZELK_Status::SUCCESS) {
            EXPECT_EQ(r.bytes, clean.bytes) << "allocation " << n;
            return failed;
        }
        EXPECT_EQ(r.status, zelk::ZELK_Status::ERROR_MEMORY)
            << "allocation " << n << ": " << r.function << " " << r.line;
        ++failed;
    }
    ADD_FAILURE() << "more than " << limit << " allocations";
    return failed;
}

}  // namespace zelk_test
