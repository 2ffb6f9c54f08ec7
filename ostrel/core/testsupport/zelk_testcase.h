// Test support for tables of cases over a pipeline:
//   INSTANTIATE_TEST_SUITE_P(Cases, Suite, testing::ValuesIn(TABLE), zelk_test::CaseName());
//       names each case after its `name` field (characters other than letters and digits as _)
//   zelk_test::expect_refused(result, code, function, file, line)   (zelk_expectrefusal.h)
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>

#include "zelk_expectrefusal.h"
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

}  // namespace zelk_test
