// CSegmentation: the wrapper of Segmentation; the row geometry only (it has no sink).
#pragma once

#include "cmemoryreadwritedibimage.h"

namespace ostrel {

class CSegmentation : public CMemoryReadWriteDIBImage {};

}  // namespace ostrel
