// Test support: refusals checked against their report site.
//
//   struct Refusal { const char* name; ...inputs...; zelk_test::ExpectedReport site; };
//       a table row ends with the site: {"name", inputs..., code, "method", "file", line}
//   zelk_test::expect_refused(result, site, name)   the operator built nothing, the run holds
//   zelk_test::expect_refused(result, code, method, file, line, name)   that report and left
//                                                    no memory behind
//   zelk_test::expect_report(status, site)          a recorded status holds that report
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "zelk_expectreport.h"
#include "zelk_testimage.h"

namespace zelk_test {

struct ExpectedReport {
    std::uint32_t code;
    const char* function;
    const char* file;
    std::int32_t line;
};

inline void expect_refused(const PipelineResult& r, std::uint32_t code, const char* function,
                           const char* file, std::int32_t line, const std::string& name = "")
{
    EXPECT_FALSE(r.built) << name << " (" << function << " line " << line << ")";
    EXPECT_EQ(r.status, code) << name << ", reported by " << r.function;
    EXPECT_EQ(r.function, function) << name;
    EXPECT_EQ(r.file, file) << name;
    EXPECT_EQ(r.line, line) << name << ", reported by " << r.function;
    EXPECT_EQ(r.leaked, 0u) << name << ": memory left behind";
}

inline void expect_refused(const PipelineResult& r, const ExpectedReport& site,
                           const std::string& name = "")
{
    expect_refused(r, site.code, site.function, site.file, site.line, name);
}

inline void expect_report(const zelk::ZELK_Status& status, const ExpectedReport& site)
{
    expect_report(status, site.code, site.function, site.file, site.line);
}

}  // namespace zelk_test
