/*
 * ostrel.h - the exports of the Ostrel image library.
 *
 * The scanner's driver calls these seven functions to post-process images that lie in its own
 * memory. Images cross the interface as rows of a device-independent bitmap (1, 8, 16, 24 or 48
 * bits per pixel, rows padded to 4 bytes, 3-channel rows in blue-green-red order) except the
 * unpadded rows that Decode writes. All exports use the standard Windows calling convention
 * (stdcall on i386) and C names. Only the 32-bit library promises the record layouts below.
 */
#ifndef OSTREL_H
#define OSTREL_H

#include <stddef.h>
#include <stdint.h>

#if defined(__i386__)
#define OSTREL_CALL __attribute__((stdcall))
#else
#define OSTREL_CALL
#endif

#if defined(OSTREL_BUILDING_LIBRARY)
#define OSTREL_API __attribute__((visibility("default")))
#else
#define OSTREL_API
#endif

/* The task allocator lives in a library of its own (ostrel_taskmemory), always visible. */
#define OSTREL_PLATFORM_API __attribute__((visibility("default")))

#ifdef __cplusplus
#define OSTREL_STATIC_ASSERT static_assert
extern "C" {
#else
#define OSTREL_STATIC_ASSERT _Static_assert
#endif

/* Results of the exports that answer with a COM result code. */
#define OSTREL_S_OK ((int32_t)0)
#define OSTREL_E_FAIL ((int32_t)0x80004005u)

/* Parameters of ImageProcessing, ImageZoomed and Segmentation; only read. */
typedef struct ScanImageParams {
    const void* srcData; /* first source row */
    int32_t srcBitsPerSample;
    int32_t srcSamplesPerPixel;
    int32_t srcWidth;
    int32_t srcHeight;
    int32_t srcResolution; /* dots per inch */
    int32_t reserved18;
    int32_t reserved1c;
    void* dstData; /* first destination row */
    int32_t dstBitsPerSample;
    int32_t dstSamplesPerPixel;
    int32_t dstWidth;
    int32_t dstHeight;
    int32_t dstResolution; /* dots per inch */
    int32_t reserved38;
    int32_t toneTableSet;    /* non-zero: the second set of tone tables */
    int32_t contrastIndex;   /* -5 to 5 */
    int32_t brightnessIndex; /* -5 to 5 */
    int32_t thresholdIndex;  /* -5 to 5 */
    int32_t errorDiffusion;  /* non-zero: error diffusion, else threshold */
    int32_t mirror;          /* non-zero: mirror the result vertically */
    int32_t rotation;        /* 0, 90, 180 or 270 degrees */
    int32_t reserved58;
    int32_t sourceBgr;  /* non-zero: 3-channel source rows are blue-green-red */
    int32_t marginLeft; /* edge-erase margins in millimetres */
    int32_t marginTop;
    int32_t marginRight;
    int32_t marginBottom;
    int32_t marginCentre; /* height of an erased band across the middle of the page */
} ScanImageParams;

/* One object found by Segmentation; the caller frees the array with CoTaskMemFree. */
typedef struct ScanRegion {
    double x;
    double y;
    double width;
    double height;
    double topCornerOffset;
    double leftCornerOffset;
} ScanRegion;

#if defined(__i386__)
OSTREL_STATIC_ASSERT(sizeof(ScanImageParams) == 116, "ScanImageParams is 116 bytes");
OSTREL_STATIC_ASSERT(__builtin_offsetof(ScanImageParams, dstData) == 0x20, "dstData at 0x20");
OSTREL_STATIC_ASSERT(__builtin_offsetof(ScanImageParams, toneTableSet) == 0x3c,
                     "toneTableSet at 0x3c");
OSTREL_STATIC_ASSERT(__builtin_offsetof(ScanImageParams, sourceBgr) == 0x5c, "sourceBgr at 0x5c");
OSTREL_STATIC_ASSERT(__builtin_offsetof(ScanImageParams, marginCentre) == 0x70,
                     "marginCentre at 0x70");
#endif
OSTREL_STATIC_ASSERT(sizeof(ScanRegion) == 48, "ScanRegion is 48 bytes");

/* 1: runs the scan post-processing chain; 1 on success, 0 on failure. */
OSTREL_API int32_t OSTREL_CALL ImageProcessing(const ScanImageParams* params);
/* 2: the default binarisation threshold, 195. */
OSTREL_API int32_t OSTREL_CALL GetDefaultThreshold(void);
/* 3: scales by cubic convolution; the byte count of the scaled image, or 0. */
OSTREL_API int32_t OSTREL_CALL ImageZoomed(const ScanImageParams* params);
/* 4: finds the rectangular objects on a scan; OSTREL_S_OK or OSTREL_E_FAIL. */
OSTREL_API int32_t OSTREL_CALL Segmentation(const ScanImageParams* params, int32_t* count,
                                            ScanRegion** regions);
/* 5: crops one region and turns it upright; OSTREL_S_OK or OSTREL_E_FAIL. */
OSTREL_API int32_t OSTREL_CALL ClipDeskewImage(const void* src, int32_t width, int32_t height,
                                               int32_t bitsPerSample, int32_t samplesPerPixel,
                                               void* dst, int32_t x, int32_t y, int32_t clipWidth,
                                               int32_t clipHeight, int32_t topCornerOffset,
                                               int32_t leftCornerOffset, int32_t* outWidth,
                                               int32_t* outHeight);
/* 6: copies a rectangle of the source; OSTREL_S_OK or OSTREL_E_FAIL. */
OSTREL_API int32_t OSTREL_CALL ImageClip(const void* src, int32_t width, int32_t height,
                                         int32_t bitsPerSample, int32_t samplesPerPixel, void* dst,
                                         int32_t x, int32_t y, int32_t clipWidth,
                                         int32_t clipHeight);
/* The COM task allocator (not an export of this library): Segmentation's array comes from
 * CoTaskMemAlloc and goes back through CoTaskMemFree. Blocks are plain C-heap blocks. */
OSTREL_PLATFORM_API void* OSTREL_CALL CoTaskMemAlloc(size_t bytes);
OSTREL_PLATFORM_API void OSTREL_CALL CoTaskMemFree(void* block);

/* 10: decodes a "mash" stream into unpadded rows; OSTREL_S_OK or OSTREL_E_FAIL. */
OSTREL_API int32_t OSTREL_CALL Decode(const void* src, void* dst, uint32_t srcBytes);

#ifdef __cplusplus
}
#endif

#endif /* OSTREL_H */
