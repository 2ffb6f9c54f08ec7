#include "dib_pipeline.h"
#include "dib_rows.h"
#include "ostrel_jobs.h"
#include "zelk_bytecount.h"
#include "zelk_engine.h"
#include "zelk_header.h"
#include "zelk_manager.h"

namespace ostrel {

std::int32_t imageZoomedJob(zelk::ZELK_Manager& manager, CImageScaleBase& wrapper,
                            const ScanImageParams& params)
{
    std::int32_t result = 0;
    const DibSource in = dibSourceOf(params);
    zelk::ZELK_Engine* source = readDibIntoPipeline(wrapper, &manager, in.width, in.height,
                                                    in.bitsPerPixel, in.data, in.bgr);
    const auto width = static_cast<std::uint32_t>(params.dstWidth);
    const auto height = static_cast<std::uint32_t>(params.dstHeight);
    // The scaled image has the source's samples. A destination whose rows leave 32 bits gives
    // 0 whatever the scaler does, so the scaler, whose tables grow with the width, is not built.
    const zelk::ZELK_Header* input = source != nullptr ? source->header() : nullptr;
    std::uint32_t stride = 0;
    zelk::ZELK_Engine* scaled =
        input != nullptr && dibDestinationStride(input->bits_per_sample * input->channels, width,
                                                 height, stride)
            ? wrapper.scale(&manager, source, width, height)
            : nullptr;
    // The count ((line bytes rounded up to 4) x height) is taken before the rows are written;
    // one that leaves 32 bits fails the call (the sink refuses such rows too).
    if (const zelk::ZELK_Header* header = scaled != nullptr ? scaled->header() : nullptr) {
        const std::uint64_t line =
            zelk::line_bytes_64(header->bits_per_sample, header->channels, header->width);
        const std::uint64_t bytes = ((line + 3) & ~std::uint64_t{3}) * header->height;
        if (zelk::fits_32(bytes))
            result = static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes));
    }
    writePipelineToDib(scaled, wrapper, &manager, params.dstData);
    // The recorded status does not change the result.
    finishFrame(manager);
    return result;
}

}  // namespace ostrel
