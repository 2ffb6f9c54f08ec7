// Test support for tables of cases over a pipeline:
//   INSTANTIATE_TEST_SUITE_P(Cases, Suite, testing::ValuesIn(TABLE), zelk_test::CaseName());
//       names each case after its `name` field (characters other than letters and digits as _)
//   zelk_test::expect_refused(result, code, function, file, line);
//       the operator built nothing, the run holds that report and left no memory behind
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>

#include "zelk_testimage.h"

namespace zelk_test {

struct CaseName {
    template <class P> std::string operator()(const testing::TestParamInfo<P>& info) const
    {
        std::string name = info.param.name;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        }
        return name;
    }
};

inline void expect_refused(const PipelineResult& r, std::uint32_t code, const char* function,
                           const char* file, int line)
{
    EXPECT_FALSE(r.built) << function << " line " << line;
    EXPECT_EQ(r.status, code) << "reported by " << r.function;
    EXPECT_EQ(r.function, function);
    EXPECT_EQ(r.file, file);
    EXPECT_EQ(r.line, line) << "reported by " << r.function;
    EXPECT_EQ(r.leaked, 0u) << "memory left behind";
}

}  // namespace zelk_test
