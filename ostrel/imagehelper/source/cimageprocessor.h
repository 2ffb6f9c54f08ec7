// CImageProcessor: the wrapper of ImageProcessing. Beside the row geometry it holds the two
// selectors of the post-processing chain's tables: the resolution class (0 to 4, from the
// source resolution) and the table type (0, 1, 4 or 5, from the destination depth).
#pragma once

#include <cstdint>

#include "cmemoryreadwritedibimage.h"

namespace ostrel {

class CImageProcessor : public CMemoryReadWriteDIBImage {
public:
    std::uint32_t resolutionClass = 0;
    std::uint32_t tableType = 5;
};

}  // namespace ostrel
