// The scan post-processing chain of ImageProcessing, stage by stage (each given the image so
// far, none built once it is null):
//
//   scale -> grey -> tone curve -> 5 x 5 filter -> brightness and contrast -> binarise
//         -> edge erase -> rotate by a multiple of 90 degrees -> vertical mirror
//
// The stages decide from the call's parameters and the image's header whether and how to run;
// the operators they run are those of ChainOperators, for the library the front ends:
// ZELK_ScaleCC, ZELK_ColorSpace (grey; YCbCr and back), ZELK_Lut (tone curve on YCbCr),
// ZELK_Convolution (5 x 5 kernel anchored at its centre), ZELK_SmoothLUT (brightness and
// contrast), ZELK_ErrorDiffusion (type 1), ZELK_ConvertGrayTo1bit, ZELK_ConstantColor (edge
// erase), ZELK_Rotate90 and ZELK_MirrorY.
#include "chain_tables.h"
#include "dib_pipeline.h"
#include "dib_rows.h"
#include "imageprocessing_chain.h"
#include "ostrel_jobs.h"
#include "zelk_colorspace.h"
#include "zelk_colortype.h"
#include "zelk_constantcolor.h"
#include "zelk_convertgrayto1bit.h"
#include "zelk_convolution.h"
#include "zelk_engine.h"
#include "zelk_errordiffusion.h"
#include "zelk_header.h"
#include "zelk_kernel.h"
#include "zelk_lut.h"
#include "zelk_lutdata.h"
#include "zelk_manager.h"
#include "zelk_memory.h"
#include "zelk_mirrory.h"
#include "zelk_rotate90.h"
#include "zelk_scalecc.h"
#include "zelk_smoothlut.h"
#include "zelk_vector.h"

namespace ostrel {

namespace {

using zelk::ZELK_Engine;
using zelk::ZELK_Manager;

struct Chain {
    CImageProcessor& wrapper;
    ZELK_Manager* manager;
    const ScanImageParams& params;
    const ChainOperators& op;
};

bool oneBitOutput(const ScanImageParams& params)
{
    return params.dstBitsPerSample == 1 && params.dstSamplesPerPixel == 1;
}

// True when the sink can write some image of the destination size: the stages after scaling
// narrow the samples at most to one channel (when one is asked for) of one bit (for 1-bit
// output), and a rotation may swap width and height. When even that narrowest image cannot be
// addressed in 32 bits, the call fails whatever the chain does.
bool destinationCanFit(const ScanImageParams& p, const zelk::ZELK_Header& scaled)
{
    const std::uint32_t bits = oneBitOutput(p) ? 1u : scaled.bits_per_sample;
    const std::uint32_t channels = p.dstSamplesPerPixel == 1 ? 1u : scaled.channels;
    const auto width = static_cast<std::uint32_t>(p.dstWidth);
    const auto height = static_cast<std::uint32_t>(p.dstHeight);
    std::uint32_t stride = 0;
    return dibDestinationStride(bits * channels, width, height, stride) ||
           dibDestinationStride(bits * channels, height, width, stride);
}

ZELK_Engine* scaleStage(const Chain& chain, ZELK_Engine* image)
{
    const ScanImageParams& p = chain.params;
    if (p.srcWidth == p.dstWidth && p.srcHeight == p.dstHeight)
        return image;
    // The scaler's tables grow with the destination width: not built for a size that fails.
    if (!destinationCanFit(p, *image->header()))
        return nullptr;
    return chain.op.scale(chain.manager, image, static_cast<std::uint32_t>(p.dstWidth),
                          static_cast<std::uint32_t>(p.dstHeight));
}

ZELK_Engine* greyStage(const Chain& chain, ZELK_Engine* image)
{
    if (image->header()->channels != 3 || chain.params.dstSamplesPerPixel != 1)
        return image;
    return chain.op.grey(chain.manager, image);
}

ZELK_Engine* toneStage(const Chain& chain, ZELK_Engine* image)
{
    return chain.op.tone(chain.manager, image,
                         toneTableFor(chain.wrapper, chain.params.toneTableSet));
}

ZELK_Engine* filterStage(const Chain& chain, ZELK_Engine* image)
{
    return chain.op.filter(chain.manager, image, kernelFor(chain.wrapper));
}

ZELK_Engine* brightnessContrastStage(const Chain& chain, ZELK_Engine* image)
{
    const ScanImageParams& p = chain.params;
    if (oneBitOutput(p) && p.errorDiffusion == 0)
        return image;
    const std::int16_t contrast = contrastStepFor(chain.wrapper, p.contrastIndex);
    const std::int16_t brightness = brightnessStepFor(chain.wrapper, p.brightnessIndex);
    if (contrast == 0 && brightness == 0)
        return image;
    // Without the table the stage is skipped; the manager has reported the memory error, so
    // the call fails all the same.
    auto* table = zelk::new_array<unsigned char>(chain.manager, BRIGHTNESS_CONTRAST_TABLE);
    if (table == nullptr)
        return image;
    brightnessContrastTable(contrast, brightness, table);
    ZELK_Engine* out = chain.op.brightnessContrast(chain.manager, image, table);
    zelk::delete_array(chain.manager, table);
    return out;
}

ZELK_Engine* binariseStage(const Chain& chain, ZELK_Engine* image)
{
    const zelk::ZELK_Header& h = *image->header();
    const ScanImageParams& p = chain.params;
    if (!oneBitOutput(p) || h.bits_per_sample != 8 || h.channels != 1)
        return image;
    if (p.errorDiffusion != 0)
        return chain.op.errorDiffusion(chain.manager, image);
    return chain.op.threshold(chain.manager, image,
                              thresholdStepFor(chain.wrapper, p.thresholdIndex));
}

ZELK_Engine* edgeEraseStage(const Chain& chain, ZELK_Engine* image)
{
    if (!hasEdgeErase(chain.params))
        return image;
    const zelk::ZELK_Header& h = *image->header();
    return eraseEdges(chain.manager, image, edgeEraseLayout(chain.params, h.width, h.height),
                      chain.op.constant);
}

ZELK_Engine* rotateStage(const Chain& chain, ZELK_Engine* image)
{
    const ScanImageParams& p = chain.params;
    if (p.rotation == 0)
        return image;
    return chain.op.rotate(chain.manager, image, rotationAngle(p.rotation, p.mirror));
}

ZELK_Engine* mirrorStage(const Chain& chain, ZELK_Engine* image)
{
    if (chain.params.mirror == 0)
        return image;
    return chain.op.mirror(chain.manager, image);
}

// ---- the library's operators ---------------------------------------------------------------

ZELK_Engine* libraryScale(ZELK_Manager* manager, ZELK_Engine* image, std::uint32_t width,
                          std::uint32_t height)
{
    return zelk::ZELK_ScaleCC(manager).engine(image, width, height);
}

ZELK_Engine* libraryMirror(ZELK_Manager* manager, ZELK_Engine* image)
{
    return zelk::ZELK_MirrorY(manager).engine(image);
}

// A 256-entry table per channel of the image, entries of the image's sample size, given the
// first channels x 256 bytes of blocks (which holds TONE_BLOCKS blocks). Only 8-bit images
// match the bytes; for others value() reports the mismatch.
bool imageTable(zelk::ZELK_LutData& table, const zelk::ZELK_Header& image,
                const unsigned char* blocks)
{
    table.bits_per_sample = image.bits_per_sample;
    table.channels = image.channels;
    table.entries = TONE_BLOCK;
    table.data_type = zelk::ZELK_DataType::u_integer;
    const std::uint32_t channels = image.channels < TONE_BLOCKS ? image.channels : TONE_BLOCKS;
    return table.value(blocks, std::size_t{channels} * TONE_BLOCK);
}

ZELK_Engine* libraryGrey(ZELK_Manager* manager, ZELK_Engine* image)
{
    return zelk::ZELK_ColorSpace(manager).engine(image, zelk::ZELK_ColorType_gray::instance());
}

// The curve on luma: the image in YCbCr, each channel through its block (a one-channel table
// on every channel), then back to the image's colour type.
ZELK_Engine* libraryTone(ZELK_Manager* manager, ZELK_Engine* image, const unsigned char* blocks)
{
    zelk::ZELK_LutData table(manager);
    if (!imageTable(table, *image->header(), blocks))
        return nullptr;
    const zelk::ZELK_ColorType* colour = image->header()->color_type();
    zelk::ZELK_ColorSpace space(manager);
    ZELK_Engine* luma = space.engine(image, zelk::ZELK_ColorType_ycbcr::instance());
    ZELK_Engine* curved = zelk::ZELK_Lut(manager).engine(luma, &table, nullptr);
    return curved != nullptr ? space.engine(curved, colour) : nullptr;
}

// The 5 x 5 kernel anchored at its centre; the engine keeps its own copy of the coefficients.
ZELK_Engine* libraryFilter(ZELK_Manager* manager, ZELK_Engine* image, const double* coefficients)
{
    zelk::ZELK_Kernel<double> kernel(manager);
    kernel.width = KERNEL_SIZE;
    kernel.height = KERNEL_SIZE;
    kernel.anchor_x = KERNEL_SIZE / 2;
    kernel.anchor_y = KERNEL_SIZE / 2;
    if (!kernel.value(coefficients))
        return nullptr;
    return zelk::ZELK_Convolution(manager).engine(image, &kernel, false, false);
}

// The curve dithered through the smooth tone curve.
ZELK_Engine* libraryBrightnessContrast(ZELK_Manager* manager, ZELK_Engine* image,
                                       const unsigned char* curve)
{
    zelk::ZELK_LutData table(manager);
    if (!imageTable(table, *image->header(), curve))
        return nullptr;
    return zelk::ZELK_SmoothLUT(manager).engine(image, &table);
}

ZELK_Engine* libraryErrorDiffusion(ZELK_Manager* manager, ZELK_Engine* image)
{
    return zelk::ZELK_ErrorDiffusion(manager).engine(image, 1);
}

ZELK_Engine* libraryThreshold(ZELK_Manager* manager, ZELK_Engine* image, std::uint8_t level)
{
    return zelk::ZELK_ConvertGrayTo1bit(manager).engine(image, level, false);
}

// Three channel values whatever the header's channel count (the extra ones are not used).
ZELK_Engine* libraryConstant(ZELK_Manager* manager, const zelk::ZELK_Header& header,
                             std::uint32_t value)
{
    const zelk::ZELK_Vector<unsigned int> values(manager, 3, value);
    return zelk::ZELK_ConstantColor(manager).engine(&header, &values);
}

ZELK_Engine* libraryRotate(ZELK_Manager* manager, ZELK_Engine* image, std::int32_t angle)
{
    return zelk::ZELK_Rotate90(manager).engine(image, angle);
}

}  // namespace

const ChainOperators& libraryChainOperators()
{
    static const ChainOperators operators{libraryScale,
                                          libraryGrey,
                                          libraryTone,
                                          libraryFilter,
                                          libraryBrightnessContrast,
                                          libraryErrorDiffusion,
                                          libraryThreshold,
                                          libraryConstant,
                                          libraryRotate,
                                          libraryMirror};
    return operators;
}

zelk::ZELK_Engine* runPostProcessingChain(CImageProcessor& wrapper, zelk::ZELK_Manager* manager,
                                          zelk::ZELK_Engine* source, const ScanImageParams& params,
                                          const ChainOperators& operators)
{
    const Chain chain{wrapper, manager, params, operators};
    using Stage = ZELK_Engine* (*)(const Chain&, ZELK_Engine*);
    const Stage stages[] = {
        scaleStage,    greyStage,      toneStage,   filterStage, brightnessContrastStage,
        binariseStage, edgeEraseStage, rotateStage, mirrorStage};
    ZELK_Engine* image = source;
    for (Stage stage : stages) {
        if (image == nullptr)
            break;
        image = stage(chain, image);
    }
    return image;
}

zelk::ZELK_Engine* postProcessingChain(CImageProcessor& wrapper, zelk::ZELK_Manager* manager,
                                       zelk::ZELK_Engine* source, const ScanImageParams& params)
{
    return runPostProcessingChain(wrapper, manager, source, params, libraryChainOperators());
}

std::int32_t imageProcessingJob(zelk::ZELK_Manager& manager, CImageProcessor& wrapper,
                                const ScanImageParams& params, ProcessingChain chain)
{
    selectChainTables(wrapper, static_cast<std::uint32_t>(params.srcResolution),
                      static_cast<std::uint32_t>(params.dstBitsPerSample) *
                          static_cast<std::uint32_t>(params.dstSamplesPerPixel),
                      params.errorDiffusion);
    const DibSource in = dibSourceOf(params);
    zelk::ZELK_Engine* image = readDibIntoPipeline(wrapper, &manager, in.width, in.height,
                                                   in.bitsPerPixel, in.data, in.bgr);
    if (image != nullptr)
        image = chain(wrapper, &manager, image, params);
    // The sink writes the image's own rows: one that would not fit the destination the caller
    // described is not written at all.
    zelk::ZELK_Engine* sink = nullptr;
    if (image != nullptr && fitsDestination(*image->header(), params))
        sink = writePipelineToDib(image, wrapper, &manager, params.dstData);
    const std::uint32_t code = finishFrame(manager);
    return code == zelk::ZELK_Status::SUCCESS && sink != nullptr ? 1 : 0;
}

}  // namespace ostrel
