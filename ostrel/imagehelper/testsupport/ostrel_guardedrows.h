// Test support for the exports over caller rows: a source image in padded rows, a destination
// with guard bytes before it, after it and in its row padding, and the allocation-failure sweep
// of one job. Strides are the caller's: row bytes rounded up to 4.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "zelk_countingmemorymanager.h"
#include "zelk_failuresweep.h"
#include "zelk_testengines.h"

namespace ostrel_test {

inline std::size_t dib_stride(std::uint32_t bpp, std::uint32_t width)
{
    return (std::size_t{bpp} * width + 31) / 32 * 4;
}

inline std::size_t dib_row_bytes(std::uint32_t bpp, std::uint32_t width)
{
    return (std::size_t{bpp} * width + 7) / 8;
}

// Unpadded rows (height x row bytes) spread into padded ones; the padding holds pad.
inline std::vector<unsigned char> padded_rows(const std::vector<unsigned char>& rows,
                                              std::uint32_t bpp, std::uint32_t width,
                                              std::uint32_t height, unsigned char pad = 0x5A)
{
    const std::size_t used = dib_row_bytes(bpp, width);
    const std::size_t stride = dib_stride(bpp, width);
    std::vector<unsigned char> out(stride * height, pad);
    for (std::uint32_t y = 0; y < height; ++y)
        std::memcpy(out.data() + y * stride, rows.data() + y * used, used);
    return out;
}

// A destination of capacity bytes with GUARD bytes on both sides; everything starts as GUARD.
class GuardedDestination {
public:
    static constexpr unsigned char GUARD = 0xC3;
    static constexpr std::size_t MARGIN = 64;

    explicit GuardedDestination(std::size_t capacity)
        : capacity_(capacity), bytes_(capacity + 2 * MARGIN, GUARD)
    {
    }
    void* data() { return bytes_.data() + MARGIN; }

    // The used bytes of each row of an image of the given size written at data().
    std::vector<unsigned char> rows(std::uint32_t bpp, std::uint32_t width,
                                    std::uint32_t height) const
    {
        std::vector<unsigned char> out;
        const std::size_t used = dib_row_bytes(bpp, width);
        const std::size_t stride = dib_stride(bpp, width);
        for (std::uint32_t y = 0; y < height; ++y) {
            const auto* row = bytes_.data() + MARGIN + y * stride;
            out.insert(out.end(), row, row + used);
        }
        return out;
    }
    // True when nothing was written but the used bytes of the rows of an image of that size
    // (0 x 0: nothing at all).
    bool only_rows_written(std::uint32_t bpp, std::uint32_t width, std::uint32_t height) const
    {
        const std::size_t used = dib_row_bytes(bpp, width);
        const std::size_t stride = dib_stride(bpp, width);
        if (stride * height > capacity_)
            return false;
        for (std::size_t i = 0; i < bytes_.size(); ++i) {
            const bool inside =
                i >= MARGIN && i - MARGIN < stride * height && (i - MARGIN) % stride < used;
            if (!inside && bytes_[i] != GUARD)
                return false;
        }
        return true;
    }
    bool untouched() const { return only_rows_written(8, 0, 0); }

private:
    std::size_t capacity_;
    std::vector<unsigned char> bytes_;
};

// job(manager, ledger) runs one job on a counting manager and answers whether its result is the
// right one: a clean failure when the ledger shows a refused allocation, else the clean result.
// It is run with the first, second, ... allocation refused until a run has no refusal; every run
// must also leave nothing allocated. Answers the number of refused runs.
template <class Job> std::size_t expect_job_allocation_sweep(const Job& job, const char* name)
{
    return zelk_test::sweep_failing_allocations(
        [&](std::size_t n) {
            zelk_test::AllocationLedger ledger;
            {
                zelk_test::BlockManager manager(ledger);
                ledger.restart();
                ledger.fail_at(n);
                EXPECT_TRUE(job(manager, static_cast<const zelk_test::AllocationLedger&>(ledger)))
                    << name << ", allocation " << n;
            }
            EXPECT_EQ(ledger.live_count(), 0u) << name << ", allocation " << n;
            return ledger.failed_count() == 0;
        },
        1000, name);
}

}  // namespace ostrel_test
