// The export frame over caller rows of any geometry: the first bytes choose width, height, bits
// per pixel and the bgr flag, the rest fill the source rows (height x stride, as the caller must
// give). The copy through the empty chain must not read or write outside the rows (the sanitizers
// watch the source; a guard after the destination is checked), must write every row the table
// describes, and must leave nothing allocated.
#include <cstdint>
#include <cstring>
#include <vector>

#include "cmemoryreadwritedibimage.h"
#include "dib_pipeline.h"
#include "dib_rows.h"
#include "zelk_blockworkflow.h"
#include "zelk_countingmemorymanager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 6)
        return 0;
    static const std::uint32_t depths[] = {1, 8, 16, 24, 48, 32, 4, 0};
    const std::uint32_t width = (std::uint32_t{data[0]} | std::uint32_t{data[1]} << 8) % 3000;
    const std::uint32_t height = data[2] % 40;
    const std::uint32_t bpp = depths[data[3] % 8];
    const bool bgr = (data[4] & 1) != 0;
    const std::uint8_t fill = data[5];
    const auto stride = static_cast<std::size_t>(ostrel::dibStride64(bpp, width));
    std::vector<std::uint8_t> src(stride * height);
    const std::size_t pattern = size - 6;
    for (std::size_t i = 0; i < src.size(); ++i)
        src[i] = static_cast<std::uint8_t>((pattern != 0 ? data[6 + i % pattern] : 0) ^ i);
    constexpr std::size_t GUARD = 64;
    std::vector<std::uint8_t> dst(stride * height + GUARD, fill);
    zelk_test::AllocationLedger ledger;
    {
        zelk_test::CountingManager<zelk::ZELK_BlockWorkflow> manager(ledger);
        ostrel::CMemoryReadWriteDIBImage wrapper;
        zelk::ZELK_Engine* source = ostrel::readDibIntoPipeline(
            wrapper, &manager, width, height, bpp, src.empty() ? nullptr : src.data(), bgr);
        ostrel::writePipelineToDib(source, wrapper, &manager, dst.data());
        const bool ok = manager.status().code() == zelk::ZELK_Status::SUCCESS;
        // A layout of the table with rows to read copies them; anything else fails.
        if (ok != (ostrel::dibSampleLayout(bpp).bitsPerSample != 0 && width != 0 && height != 0))
            __builtin_trap();
        manager.clear();
    }
    if (ledger.live_count() != 0)
        __builtin_trap();
    for (std::size_t i = stride * height; i < dst.size(); ++i) {
        if (dst[i] != fill)
            __builtin_trap();
    }
    return 0;
}
