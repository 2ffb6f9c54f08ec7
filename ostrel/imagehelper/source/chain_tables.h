// chain_tables.h - the compiled-in tables of the scan post-processing chain (ImageProcessing)
// and the lookups that pick from them by the wrapper's selectors.
//
// The wrapper (CImageProcessor) holds a resolution class and a table type:
//   resolution class  srcResolution (unsigned): below 240 is 0, 240-359 is 1, 360-499 is 2,
//                     500-600 is 3, 601 and above is 4
//   table type        dstBitsPerSample x dstSamplesPerPixel: 1 gives 1 with error diffusion,
//                     else 0; 8 gives 4; 24 gives 5; anything else leaves the constructed 5
//
// Tables, each by [table type][class]:
//   tone curves       one per channel block (red or luma, then two more); two sets, chosen by
//                     toneTableSet. Types 0: identity; 1: curve A; 4: curve B in every block;
//                     type 5 has curve C (first set) or D (second) in block 0, identity after.
//                     A stage reads channels x 256 bytes, so only blocks 0 to 2 exist here.
//   filter kernels    5 x 5 doubles by class only (classes 0-1, 2-3, 4); each is symmetric
//   contrast steps    -90 -72 -54 -36 -18 0 20 40 60 80 100 for indexes -5 .. 5
//   brightness steps  -100 -80 .. 100 for indexes -5 .. 5
//   threshold steps   by class: 200 180 160 140 130 120 110 100 80 60 40 for indexes -5 .. 5
//
// Callers keep the indexes within -5 to 5; an index outside is taken as the nearer end, so no
// lookup reads outside its table.
#pragma once

#include <cstdint>

#include "cimageprocessor.h"

namespace ostrel {

inline constexpr std::uint32_t CHAIN_CLASSES = 5;
inline constexpr std::uint32_t CHAIN_STEPS = 11;
inline constexpr std::uint32_t TONE_BLOCK = 256;
inline constexpr std::uint32_t TONE_BLOCKS = 3;
inline constexpr std::uint32_t KERNEL_SIZE = 5;

// Sets the wrapper's resolution class and table type.
void selectChainTables(CImageProcessor& wrapper, std::uint32_t srcResolution,
                       std::uint32_t dstBitsPerPixel, std::int32_t errorDiffusion);

// The resolution class of a source resolution in dots per inch.
std::uint32_t resolutionClassOf(std::uint32_t srcResolution);

// The tone table of the wrapper's type and class: TONE_BLOCKS blocks of TONE_BLOCK bytes.
const unsigned char* toneTableFor(const CImageProcessor& wrapper, std::int32_t toneTableSet);
// The 25 coefficients of the wrapper's filter kernel, row by row.
const double* kernelFor(const CImageProcessor& wrapper);
std::int16_t contrastStepFor(const CImageProcessor& wrapper, std::int32_t index);
std::int16_t brightnessStepFor(const CImageProcessor& wrapper, std::int32_t index);
std::uint8_t thresholdStepFor(const CImageProcessor& wrapper, std::int32_t index);

}  // namespace ostrel
