// The allocation-failure sweep of the run-length readers: a 1-bit vy_rle image of the given
// size is read with the first, second, ... allocation refused, until a run refuses none.
//
//   const std::size_t failed = sweep_failing_reads(ledger, width, height,
//       [&](Manager& manager, const zelk::ZELK_Header* header) {
//           ... build the source and the reader, read every line, destroy both;
//           return every line read as expected; });
//
// A read that fails must leave an error in the manager's status; a run ends with nothing left
// behind. Answers the number of failed reads.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "zelk_failuresweep.h"
#include "zelk_header.h"
#include "zelk_status.h"
#include "zelk_vyrletestheader.h"
#include "zelk_vyrletestmanager.h"

namespace zelk_vyrle_test {

template <class Read>
std::size_t sweep_failing_reads(zelk_test::AllocationLedger& ledger, std::uint32_t width,
                                std::uint32_t height, const Read& read)
{
    std::size_t failed_runs = 0;
    zelk_test::sweep_failing_allocations(
        [&](std::size_t n) {
            bool completed = false;
            ledger.restart();
            {
                Manager manager(ledger);
                TestHeader header(&manager, width, height, 1, 1, Encoding::vy_rle);
                ledger.restart();
                ledger.fail_at(n);
                const bool ok = read(manager, header.get()) &&
                                manager.status().code() == zelk::ZELK_Status::SUCCESS;
                if (ok) {
                    completed = ledger.failed_count() == 0;
                } else {
                    ++failed_runs;
                    EXPECT_TRUE(manager.status().has_error()) << "failing at " << n;
                }
            }
            EXPECT_EQ(ledger.live_count(), 0u) << "failing at " << n;
            return completed;
        },
        200);
    return failed_runs;
}

}  // namespace zelk_vyrle_test
