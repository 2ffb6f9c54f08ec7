// A fixture for container tests: a manager over counted memory that logs every report, and
// helpers to make its allocations fail.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "zelk_standinworkflow.h"

namespace zelk_test {

class ContainerTest : public ManagedTest<RecordingStandinManager> {
protected:
    void fail_allocations() { ledger.fail_from(ledger.allocation_count() + 1); }
    void allow_allocations() { ledger.fail_at(0); }
    const std::vector<ReportRecord>& reports() { return manager->error_handler()->reports(); }

    void expect_report(std::size_t index, std::uint32_t code, const std::string& function,
                       const std::string& file, std::int32_t line)
    {
        ASSERT_LT(index, reports().size()) << "report " << index << " missing";
        const ReportRecord& r = reports()[index];
        EXPECT_EQ(r.code, code) << "report " << index;
        EXPECT_EQ(r.function, function) << "report " << index;
        EXPECT_EQ(r.file, file) << "report " << index;
        EXPECT_EQ(r.line, line) << "report " << index;
    }
    // The manager's out-of-memory report, then the container's own.
    void expect_memory_then(const std::string& function, const std::string& file, std::int32_t line)
    {
        ASSERT_EQ(reports().size(), 2u);
        expect_report(0, zelk::ZELK_Status::ERROR_MEMORY, "ZELK_ManagerImpl::allocate()",
                      "zelk_managerimpl", 62);
        expect_report(1, zelk::ZELK_Status::ERROR, function, file, line);
        EXPECT_EQ(manager->status().code(), zelk::ZELK_Status::ERROR_MEMORY);
    }
};

}  // namespace zelk_test
