// ClipDeskewImage over its twelve values on a small page: the first bytes choose the page
// (width, height, bits per sample, samples per pixel, each also given out of range), the region
// (x, y, width, height and the two corner offsets, as signed 32-bit values near the page or
// anywhere); the rest fill the source rows, which the source and destination addresses point
// at. Whatever the values, the job must not read outside the source rows (the sanitizers watch
// them), must write nothing past the rows of the size it reports, which must fit the room a page
// of this size can need, and must leave nothing allocated.
#include <cstdint>
#include <cstring>
#include <vector>

#include "cimageclip.h"
#include "dib_rows.h"
#include "ostrel.h"
#include "ostrel_jobs.h"
#include "zelk_blockworkflow.h"
#include "zelk_countingmemorymanager.h"

namespace {

constexpr std::size_t HEADER = 4 + 6 * 5;  // page, then six coordinates of 5 bytes

struct Reader {
    const std::uint8_t* data;
    std::size_t at = 0;
    std::uint8_t byte() { return data[at++]; }
    std::int32_t word()
    {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= std::uint32_t{byte()} << (8 * i);
        return static_cast<std::int32_t>(v);
    }
    // Mostly a value near the page (-4 .. 59), sometimes any 32-bit value.
    std::int32_t coordinate()
    {
        const std::uint8_t kind = byte();
        const std::int32_t any = word();
        return (kind & 7) != 0 ? static_cast<std::int32_t>(kind >> 2) - 4 : any;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < HEADER)
        return 0;
    Reader in{data};
    static const std::int32_t bits[] = {8, 1, 16, 8, 4, 0, -8, 8};
    static const std::int32_t samples[] = {1, 3, 1, 3, 2, 4, 0, -1};
    const std::int32_t width = in.byte() % 48;
    const std::int32_t height = in.byte() % 48;
    const std::int32_t bps = bits[in.byte() % 8];
    const std::int32_t spp = samples[in.byte() % 8];
    std::int32_t region[6];
    for (std::int32_t& v : region)
        v = in.coordinate();
    const ostrel::DibSource source = ostrel::dibSource(nullptr, width, height, bps, spp, true);
    // Rows as the caller must give them; a layout without rows gets none.
    const std::uint64_t stride = ostrel::dibStride64(source.bitsPerPixel, source.width);
    std::vector<std::uint8_t> src(static_cast<std::size_t>(stride) * source.height);
    for (std::size_t i = 0; i < src.size(); ++i)
        src[i] = static_cast<std::uint8_t>(size > HEADER ? data[HEADER + i % (size - HEADER)] : i);
    // Nothing straightened from this page is wider or higher than width + height pixels, 3 bytes
    // each.
    const std::size_t side = static_cast<std::size_t>(width + height) + 1;
    const std::size_t room = (side * 3 + 3) / 4 * 4 * side;
    constexpr std::size_t GUARD = 64;
    constexpr std::uint8_t MARK = 0xA5;
    std::vector<std::uint8_t> dst(room + GUARD, MARK);
    std::int32_t out_w = -1, out_h = -1;
    zelk_test::AllocationLedger ledger;
    std::int32_t result = 0;
    {
        zelk_test::CountingManager<zelk::ZELK_BlockWorkflow> manager(ledger);
        ostrel::CImageClip wrapper;
        ostrel::DeskewRegion r;
        r.box = {region[0], region[1], region[2], region[3]};
        r.topCornerOffset = region[4];
        r.leftCornerOffset = region[5];
        ostrel::DibSource s = source;
        s.data = src.empty() ? nullptr : src.data();
        result = ostrel::clipDeskewImageJob(manager, wrapper, s, dst.data(), r,
                                            ostrel::cropAndRotateStage, &out_w, &out_h);
    }
    if (ledger.live_count() != 0)
        __builtin_trap();
    // The reported size is that of the image written, or the source size when none was built;
    // either way it bounds what may have been written.
    if (out_w < 0 || out_h < 0 || static_cast<std::size_t>(out_w) > side ||
        static_cast<std::size_t>(out_h) > side || (result == OSTREL_S_OK && out_w * out_h == 0))
        __builtin_trap();
    const std::size_t written = static_cast<std::size_t>(ostrel::dibStride64(
                                    source.bitsPerPixel, static_cast<std::uint32_t>(out_w))) *
                                static_cast<std::size_t>(out_h);
    if (result == OSTREL_S_OK && written > room)
        __builtin_trap();
    for (std::size_t i = written; i < dst.size(); ++i)
        if (dst[i] != MARK)
            __builtin_trap();
    return 0;
}
