/*
 * Derives the pipeline block size and the last-byte mask from an image header. Both setters go
 * through memory_block_bytes, so sources and sinks use the same size for the same header.
 */
#include "zelk_memorysource.h"

#include "zelk_bytecount.h"
#include "zelk_dstbuffer.h"
#include "zelk_header.h"
#include "zelk_manager.h"
#include "zelk_srcbuffer.h"

namespace zelk {

bool memory_block_bytes(const ZELK_Header& header, ZELK_Manager* manager,
                        const ZELK_ReportSite& site, std::uint32_t& bytes)
{
    if (!ZELK_EncodeType::is_raw(header.encode_type())) {
        bytes = manager->default_block_bytes();
        return true;
    }
    if (!header.line_bytes(bytes)) {
        report(manager, ZELK_Status::ERROR_UNSUPPORTED, site);
        return false;
    }
    return true;
}

bool set_source_block(const ZELK_Header& header, ZELK_DstBuffer& dst, ZELK_Manager* manager,
                      const ZELK_ReportSite& site)
{
    std::uint32_t bytes = 0;
    // The short circuit leaves the buffer untouched when no line size could be computed.
    return memory_block_bytes(header, manager, site, bytes) && dst.block_bytes(bytes);
}

bool set_sink_block(const ZELK_Header& header, ZELK_SrcBuffer& src, ZELK_Manager* manager,
                    const ZELK_ReportSite& site)
{
    std::uint32_t bytes = 0;
    return memory_block_bytes(header, manager, site, bytes) && src.block_bytes(bytes);
}

unsigned char last_byte_mask(const ZELK_Header& header)
{
    const std::uint64_t bits = std::uint64_t{header.channels} * header.width;
    // Whole bytes are handled here because a shift by 8 below would give a mask of 0 and wipe the
    // byte.
    if (!ZELK_EncodeType::is_raw(header.encode_type()) || header.bits_per_sample != 1 ||
        bits % 8 == 0)
        return 0xFF;
    // Pixels start at the high bit: 10 bits leave 2 in the last byte, and 0xFF shifted by 6
    // becomes 0xC0.
    return static_cast<unsigned char>(0xFFu << (8u - bits % 8));
}

}  // namespace zelk
