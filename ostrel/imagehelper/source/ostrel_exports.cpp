// The seven exports of the library. Each one is a thin entry that hands its arguments to the job
// that does the work; the pipeline jobs fail cleanly with their documented result until their
// chains are part of the library.
#include "ostrel.h"

#include "mash_decoder.h"

extern "C" {

OSTREL_API int32_t OSTREL_CALL ImageProcessing(const ScanImageParams*)
{
    return 0;
}

OSTREL_API int32_t OSTREL_CALL GetDefaultThreshold(void)
{
    return 195;
}

OSTREL_API int32_t OSTREL_CALL ImageZoomed(const ScanImageParams*)
{
    return 0;
}

OSTREL_API int32_t OSTREL_CALL Segmentation(const ScanImageParams*, int32_t* count,
                                            ScanRegion** regions)
{
    if (count != nullptr)
        *count = 0;
    if (regions != nullptr)
        *regions = nullptr;
    return OSTREL_E_FAIL;
}

OSTREL_API int32_t OSTREL_CALL ClipDeskewImage(const void*, int32_t, int32_t, int32_t, int32_t,
                                               void*, int32_t, int32_t, int32_t, int32_t, int32_t,
                                               int32_t, int32_t*, int32_t*)
{
    return OSTREL_E_FAIL;
}

OSTREL_API int32_t OSTREL_CALL ImageClip(const void*, int32_t, int32_t, int32_t, int32_t, void*,
                                         int32_t, int32_t, int32_t, int32_t)
{
    return OSTREL_E_FAIL;
}

OSTREL_API int32_t OSTREL_CALL Decode(const void* src, void* dst, uint32_t srcBytes)
{
    return ostrel::mashDecode(src, dst, srcBytes);
}

}  // extern "C"
