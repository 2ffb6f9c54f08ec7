// CImageClip: the wrapper of ImageClip and ClipDeskewImage; the row geometry only.
#pragma once

#include "cmemoryreadwritedibimage.h"

namespace ostrel {

class CImageClip : public CMemoryReadWriteDIBImage {};

}  // namespace ostrel
