// What the memory sources and sinks share: the block size of the side that faces the pipeline
// (one line of a raw image, the workflow's default block size for encoded data) and the mask
// that clears the bits beyond the last pixel of a raw 1-bit line.
#pragma once

#include <cstdint>

#include "zelk_report.h"

namespace zelk {

class ZELK_DstBuffer;
class ZELK_Header;
class ZELK_Manager;
class ZELK_SrcBuffer;

// One line of a raw header, the default block size otherwise; false when a raw line leaves 32
// bits (reported as ERROR_UNSUPPORTED at site).
bool memory_block_bytes(const ZELK_Header& header, ZELK_Manager* manager,
                        const ZELK_ReportSite& site, std::uint32_t& bytes);

// dst's writer block size, or src's reader block size, set to memory_block_bytes.
bool set_source_block(const ZELK_Header& header, ZELK_DstBuffer& dst, ZELK_Manager* manager,
                      const ZELK_ReportSite& site);
bool set_sink_block(const ZELK_Header& header, ZELK_SrcBuffer& src, ZELK_Manager* manager,
                    const ZELK_ReportSite& site);

// 0xFF (no mask) unless the header is raw 1-bit and channels x width is not a multiple of 8;
// then the bits of the last pixel byte that belong to the line.
unsigned char last_byte_mask(const ZELK_Header& header);

}  // namespace zelk
