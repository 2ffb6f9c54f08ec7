// Writing one line of run records into a destination buffer, shared by the run vectors and the
// run array.
//
// With n runs and r-byte records the line takes (n + 1) x r bytes with its end record. Each
// destination block takes per = block bytes / r whole records; while more than one block's worth
// (per x r bytes) remains, a block is filled with per runs and released whole; the last block
// takes the remaining runs and the end record and releases exactly their bytes. Runs are taken
// from the cursor on, and the cursor advances past every run written. A destination whose block
// cannot hold one record is refused (it could never take the end record).
#pragma once

#include <cstdint>
#include <cstring>

#include "zelk_dstbuffer.h"
#include "zelk_report.h"
#include "zelk_status.h"

namespace zelk::vyrle_detail {

// record_at(i, memory) writes run i as one record at memory; Record is the record type whose
// line_end() closes the line.
template <typename Record, typename RecordAt>
bool put_line(ZELK_DstBuffer* dst, std::uint32_t run_count, std::uint32_t& cursor,
              const ZELK_ReportSite& site, RecordAt record_at)
{
    constexpr std::uint32_t r = Record::RECORD_BYTES;
    const std::uint32_t per = dst->block_bytes() / r;
    if (per == 0) {
        report(dst->manager(), ZELK_Status::ERROR_ARGUMENT, site);
        return false;
    }
    const std::uint64_t block_size = std::uint64_t{per} * r;
    std::uint64_t total = (std::uint64_t{run_count} + 1) * r;
    const auto copy_runs = [&](unsigned char* memory, std::uint32_t count) {
        for (std::uint32_t i = 0; i < count; ++i) {
            record_at(cursor++, memory + std::size_t{i} * r);
        }
    };
    while (total > block_size) {
        if (cursor > run_count || run_count - cursor < per) {
            return false;  // ran out of runs
        }
        unsigned char* memory = dst->get();
        if (memory == nullptr) {
            return false;
        }
        copy_runs(memory, per);
        if (!dst->release(static_cast<std::uint32_t>(block_size))) {
            return false;
        }
        total -= block_size;
    }
    unsigned char* memory = dst->get();
    if (memory == nullptr) {
        return false;
    }
    const std::uint32_t remaining = cursor < run_count ? run_count - cursor : 0;
    copy_runs(memory, remaining);
    const Record end = Record::line_end();
    std::memcpy(memory + std::size_t{remaining} * r, &end, r);
    return dst->release((remaining + 1) * r);
}

}  // namespace zelk::vyrle_detail
