// Test support: checks a recorded status against a report site (code, method, file, line).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "zelk_status.h"

namespace zelk_test {

inline void expect_report(const zelk::ZELK_Status& status, std::uint32_t code, const char* function,
                          const char* file, int line)
{
    EXPECT_EQ(status.code(), code) << "reported by " << status.function();
    EXPECT_STREQ(status.function(), function);
    EXPECT_STREQ(status.file(), file);
    EXPECT_EQ(status.line(), line) << "reported by " << status.function();
}

}  // namespace zelk_test
