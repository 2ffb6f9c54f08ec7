// Shared by the operator tests: a refusal checked against its report site, and the sweep that
// fails every allocation of a run in turn.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "zelk_status.h"
#include "zelk_testimage.h"

namespace zelk_test {

inline void expect_refused(const PipelineResult& r, std::uint32_t code, const char* function,
                           const char* file, std::int32_t line, const std::string& what)
{
    EXPECT_FALSE(r.built) << what;
    EXPECT_EQ(r.status, code) << what;
    EXPECT_EQ(r.function, function) << what;
    EXPECT_EQ(r.file, file) << what;
    EXPECT_EQ(r.line, line) << what;
    EXPECT_EQ(r.leaked, 0u) << what;
}

// run(n) is a pipeline with the n-th allocation failing; each run either fails with
// ERROR_MEMORY or succeeds with expected bytes, and leaves nothing behind. Some fail, one ends.
inline void expect_clean_allocation_failures(const std::function<PipelineResult(std::size_t)>& run,
                                             const std::vector<unsigned char>& expected)
{
    bool completed = false;
    std::size_t failures = 0;
    for (std::size_t fail_at = 1; fail_at < 400 && !completed; ++fail_at) {
        const PipelineResult got = run(fail_at);
        EXPECT_EQ(got.leaked, 0u) << "failing allocation " << fail_at;
        if (got.status == zelk::ZELK_Status::SUCCESS) {
            EXPECT_EQ(got.bytes, expected) << "failing allocation " << fail_at;
            completed = true;
        } else {
            EXPECT_EQ(got.status, zelk::ZELK_Status::ERROR_MEMORY)
                << "failing allocation " << fail_at << ": " << got.function;
            ++failures;
        }
    }
    EXPECT_TRUE(completed);
    EXPECT_GT(failures, 0u);
}

}  // namespace zelk_test
