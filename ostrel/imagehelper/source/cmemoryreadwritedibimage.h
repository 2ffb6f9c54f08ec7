// CMemoryReadWriteDIBImage: the base of the wrappers that the pipeline exports put on their
// stack. It holds the row geometry of the caller's memory for one call: the source pair is
// filled by readDibIntoPipeline and the destination pair by writePipelineToDib, and each pair is
// what the row callback of its memory engine steps by (dib_pipeline.h). The export constructs
// it with every field 0. sourceBytes is the extent of the source rows from their first byte;
// lendSourceRows, set by writePipelineToDib when the destination rows do not overlap them,
// lets the memory source hand its rows to the pipeline in place.
#pragma once

#include <cstdint>

namespace ostrel {

// A row count and the distance between rows in bytes.
struct DibRowWalk {
    std::uint32_t rows = 0;
    std::uint32_t stride = 0;
};

class CMemoryReadWriteDIBImage {
public:
    CMemoryReadWriteDIBImage() = default;
    CMemoryReadWriteDIBImage(const CMemoryReadWriteDIBImage&) = delete;
    CMemoryReadWriteDIBImage& operator=(const CMemoryReadWriteDIBImage&) = delete;
    virtual ~CMemoryReadWriteDIBImage() = default;

    DibRowWalk source;
    DibRowWalk destination;
    const void* sourceData = nullptr;
    std::uint64_t sourceBytes = 0;
    bool lendSourceRows = false;
};

}  // namespace ostrel
