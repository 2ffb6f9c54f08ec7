// ZELK_Convolution8xNbitsEngine<K, T>: the convolution of one image with a kernel, one output
// line per step, over a window of kernel-height input lines that repeats the edge lines and
// pixels (ZELK_RingBufferOutlineCopy). K is the arithmetic of the sum (double, or Q12 fixed
// point for 8- and 16-bit unsigned samples), T the sample type.
//
// Output sample i = x x channels + c of line y is the sum over kernel rows r and columns k of
// ring row r [i + k x channels] x coefficient [r x kernel width + k] (coefficients in memory
// order), channels filtered independently. Double sums are clamped to the sample range and, for
// integer samples, rounded as truncate(s + 0.5); Q12 sums S are compared as S / 4096 and
// rounded as (S + 2048) >> 12. With the absolute-value flag an integer sample takes |sum|
// (clamped at the top). Floating samples are only clamped to their largest finite values.
//
// Members: <double, unsigned char>, <double, unsigned short>, <double, float>,
// <double, double>, <Q12, unsigned char>, <Q12, unsigned short>. Cost: kernel width x height
// multiply-adds per sample; memory: the ring of kernel-height padded lines.
#pragma once

#include <cstdint>
#include <type_traits>

#include "zelk_convolutionfastrows.h"
#include "zelk_fixedrealimpl.h"
#include "zelk_kernel.h"
#include "zelk_processengine.h"

namespace zelk {

class ZELK_RingBuffer;

// What does not depend on the sample type: sizes, the window, the line counter and the checks.
class ZELK_Convolution8xNbitsEngineBase : public ZELK_ProcessEngine {
public:
    using ZELK_ProcessEngine::ZELK_ProcessEngine;

    // Destroys the ring and hands the row pointers back, then the process-engine terminate.
    bool terminate() override;

protected:
    // The version test, the three-argument initiate, the member's input test (accepted) and
    // the kernel test, with their reports.
    bool check(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst, bool accepted,
               const ZELK_KernelAttr* kernel, bool has_coefficients);
    // After the kernel copy: the sizes, the ring over the source and the destination block.
    bool open_window(const ZELK_Header* header, const ZELK_KernelAttr& kernel, bool absolute);
    // The next output line: counts it, advances the ring and refreshes the row pointers; the
    // destination block, or null when the image is complete or a step fails.
    unsigned char* begin_line();
    bool end_line();

    std::uint16_t channels_ = 0;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    std::uint16_t bits_ = 8;
    bool floating_ = false;
    ZELK_RingBuffer* ring_ = nullptr;
    const unsigned char** rows_ = nullptr;
    std::uint32_t line_count_ = 0;
    std::uint32_t kernel_width_ = 1;
    std::uint32_t kernel_height_ = 1;
    bool absolute_ = false;
    std::uint32_t samples_ = 0;  // width x channels
    std::uint32_t line_bytes_ = 0;
};

template <class K, class T>
class ZELK_Convolution8xNbitsEngine : public ZELK_Convolution8xNbitsEngineBase {
public:
    explicit ZELK_Convolution8xNbitsEngine(ZELK_Manager* manager)
        : ZELK_Convolution8xNbitsEngineBase(manager), kernel_(manager)
    {
    }

    bool execute() override;
    using ZELK_ProcessEngine::initiate;
    // The kernel is copied; the caller may destroy its own once this returns.
    virtual bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                          const ZELK_Kernel<K>* kernel, bool absolute);

private:
    struct NoPlan {};

    T min_{};
    T max_{};
    ZELK_Kernel<K> kernel_;
    // The vector rows' analysis of a double kernel, made once in initiate.
    [[no_unique_address]] std::conditional_t<std::is_same_v<K, double>, convolution::RowPlan,
                                             NoPlan>
        plan_;
};

}  // namespace zelk
