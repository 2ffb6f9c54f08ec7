// Test support: a pipeline whose operator refused to build, with the report it left (code,
// method, file, line) and nothing left behind.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "zelk_testimage.h"

namespace zelk_test {

inline void expect_refused(const PipelineResult& r, std::uint32_t code, const char* function,
                           const char* file, int line, const std::string& name)
{
    EXPECT_FALSE(r.built) << name;
    EXPECT_EQ(r.status, code) << name;
    EXPECT_EQ(r.function, function) << name;
    EXPECT_EQ(r.file, file) << name;
    EXPECT_EQ(r.line, line) << name;
    EXPECT_EQ(r.leaked, 0u) << name;
}

}  // namespace zelk_test
