// ZELK_CropWidthEngine: the base of the column passes of a crop, line to line. It cuts the width
// to what remains right of the left edge and keeps the geometry of the copy (zelk_croprows.h);
// ZELK_CropWidth8xNBitsEngine copies a byte range, ZELK_CropWidth1BitBSEngine 1-bit lines whose
// left edge falls on a byte boundary and ZELK_CropWidth1BitISEngine those whose edge falls
// inside a byte.
#pragma once

#include <cstdint>

#include "zelk_croprows.h"
#include "zelk_processlinetolineengine.h"

namespace zelk {

class ZELK_CropWidthEngine : public ZELK_ProcessLineToLineEngine {
public:
    using ZELK_ProcessLineToLineEngine::ZELK_ProcessLineToLineEngine;

    using ZELK_ProcessLineToLineEngine::initiate;
    virtual bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                          std::uint32_t left, std::uint32_t width);

protected:
    ZELK_CropWidthGeometry geometry_{};
};

class ZELK_CropWidth8xNBitsEngine : public ZELK_CropWidthEngine {
public:
    using ZELK_CropWidthEngine::ZELK_CropWidthEngine;

    using ZELK_CropWidthEngine::initiate;
    bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                  std::uint32_t left, std::uint32_t width) override;
    bool process_line(const unsigned char* in, unsigned char* out) override;
};

class ZELK_CropWidth1BitEngine : public ZELK_CropWidthEngine {
public:
    using ZELK_CropWidthEngine::ZELK_CropWidthEngine;

    using ZELK_CropWidthEngine::initiate;
    bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                  std::uint32_t left, std::uint32_t width) override;
};

class ZELK_CropWidth1BitBSEngine : public ZELK_CropWidth1BitEngine {
public:
    using ZELK_CropWidth1BitEngine::ZELK_CropWidth1BitEngine;

    using ZELK_CropWidth1BitEngine::initiate;
    bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                  std::uint32_t left, std::uint32_t width) override;
    bool process_line(const unsigned char* in, unsigned char* out) override;
};

class ZELK_CropWidth1BitISEngine : public ZELK_CropWidth1BitEngine {
public:
    using ZELK_CropWidth1BitEngine::ZELK_CropWidth1BitEngine;

    using ZELK_CropWidth1BitEngine::initiate;
    bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                  std::uint32_t left, std::uint32_t width) override;
    bool process_line(const unsigned char* in, unsigned char* out) override;
};

}  // namespace zelk
