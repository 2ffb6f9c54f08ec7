// Loads the Ostrel shared library the way the scanner's driver does: by file name, then each
// export by its C name, called through the standard calling convention.
#pragma once

#include <string>

#include "ostrel.h"

namespace ostrel_test {

class OstrelLibrary {
public:
    using ImageProcessingFn = int32_t(OSTREL_CALL*)(const ScanImageParams*);
    using GetDefaultThresholdFn = int32_t(OSTREL_CALL*)(void);
    using ImageZoomedFn = int32_t(OSTREL_CALL*)(const ScanImageParams*);
    using SegmentationFn = int32_t(OSTREL_CALL*)(const ScanImageParams*, int32_t*, ScanRegion**);
    using ClipDeskewImageFn = int32_t(OSTREL_CALL*)(const void*, int32_t, int32_t, int32_t, int32_t,
                                                    void*, int32_t, int32_t, int32_t, int32_t,
                                                    int32_t, int32_t, int32_t*, int32_t*);
    using ImageClipFn = int32_t(OSTREL_CALL*)(const void*, int32_t, int32_t, int32_t, int32_t,
                                              void*, int32_t, int32_t, int32_t, int32_t);
    using DecodeFn = int32_t(OSTREL_CALL*)(const void*, void*, uint32_t);

    explicit OstrelLibrary(const std::string& path);
    ~OstrelLibrary();
    OstrelLibrary(const OstrelLibrary&) = delete;
    OstrelLibrary& operator=(const OstrelLibrary&) = delete;

    // False when the file could not be loaded or an export is missing; error() says which.
    bool loaded() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    // Any symbol by name, null when the library does not export it.
    void* symbol(const char* name) const;

    ImageProcessingFn imageProcessing = nullptr;
    GetDefaultThresholdFn getDefaultThreshold = nullptr;
    ImageZoomedFn imageZoomed = nullptr;
    SegmentationFn segmentation = nullptr;
    ClipDeskewImageFn clipDeskewImage = nullptr;
    ImageClipFn imageClip = nullptr;
    DecodeFn decode = nullptr;

private:
    template <typename Fn> void bind(Fn& fn, const char* name);

    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace ostrel_test
