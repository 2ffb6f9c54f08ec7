// Engine storage of the scalers: arrays in manager memory whose element counts come from caller
// sizes. The byte count is formed in 64 bits and refused beyond 32 bits (reported at the
// engine's own site as ERROR_ARGUMENT) before anything is allocated.
#pragma once

#include <cstdint>

#include "zelk_bytecount.h"
#include "zelk_header.h"
#include "zelk_memory.h"
#include "zelk_report.h"

namespace zelk {

template <class T>
T* new_scale_table(ZELK_Manager* manager, std::uint64_t count, const ZELK_ReportSite& site)
{
    if (!fits_32(count) || !fits_32(count * sizeof(T))) {
        report(manager, ZELK_Status::ERROR_ARGUMENT, site);
        return nullptr;
    }
    return new_array<T>(manager, static_cast<std::uint32_t>(count));
}

template <class T> void free_scale_table(ZELK_Manager* manager, T*& table)
{
    delete_array(manager, table);
    table = nullptr;
}

// The headers of the cubic engines: raw u_integer or s_integer samples of exactly
// sample_bytes bytes, without palette.
inline bool cubic_sample_header(const ZELK_Header& header, unsigned sample_bytes)
{
    return ZELK_EncodeType::is_raw(header.encode_type()) &&
           (header.data_type() == ZELK_DataType::u_integer ||
            header.data_type() == ZELK_DataType::s_integer) &&
           header.palette.is_empty() && header.bits_per_sample == 8 * sample_bytes;
}

}  // namespace zelk
