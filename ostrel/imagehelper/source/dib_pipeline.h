// dib_pipeline.h - how caller rows enter and leave a pipeline.
//
// readDibIntoPipeline builds the source of an image in caller rows (dib_rows.h): a memory
// source that reads one row per chunk, stepping by the stride (the rows' own, or a given one
// for a window of a wider image), then, for 3-channel rows that
// the call gives in blue-green-red order, a channel reversal, so that inside the library
// 3-channel pixels are always red, green, blue. A bits-per-pixel value outside the table (or
// rows whose sizes leave 32 bits) gives a header without sample layout, which the memory
// source refuses with its report.
//
// writePipelineToDib attaches the sink to the last engine of a chain and runs the pipeline to
// the end (when the destination rows do not overlap the source rows, the memory source lends
// its rows to the pipeline in place of copying them, so that a row is read from the caller's
// memory only by the engine that uses it): 3-channel images are reversed to blue-green-red (unless
// the chain kept the caller's order throughout and says so), then a memory sink writes one row per
// chunk, stepping by the stride of the image's own layout; it is stepped until it returns false,
// and each step pulls data through the whole chain. Only the bytes used per row are written; the
// bytes between one row's data and the next row are left as they were.
//
// dibRowCallback is the chunk callback of both memory engines over caller rows: one chunk is
// one row. Its user value is the address of a (row count, stride) pair of the call's wrapper.
// The first chunk is the row at the image's address; each call with a call number below the
// row count steps the chunk address one stride on and answers true, any later call answers
// false, so exactly row-count rows are moved. The chunk size stays the bytes used per row.
#pragma once

#include <cstdint>

#include "cmemoryreadwritedibimage.h"
#include "zelk_memorycallback.h"

namespace zelk {
class ZELK_Engine;
class ZELK_Manager;
}  // namespace zelk

namespace ostrel {

zelk::ZELK_Engine* readDibIntoPipeline(CMemoryReadWriteDIBImage& wrapper,
                                       zelk::ZELK_Manager* manager, std::uint32_t width,
                                       std::uint32_t height, std::uint32_t bitsPerPixel,
                                       const void* data, bool bgr, std::uint32_t stride = 0);

// The sink engine, or null (then nothing was written).
zelk::ZELK_Engine* writePipelineToDib(zelk::ZELK_Engine* engine, CMemoryReadWriteDIBImage& wrapper,
                                      zelk::ZELK_Manager* manager, void* data, bool reverse = true);

bool dibRowCallback(zelk::ZELK_MemoryCallbackInfo* info);

// Whether two byte ranges share a byte (an empty or absent range shares none).
bool rowsOverlap(const void* first, std::uint64_t firstBytes, const void* second,
                 std::uint64_t secondBytes);

}  // namespace ostrel
