/*
 * Produces a convolved image one output line per execute() call. Initiation checks the header and
 * kernel, copies the kernel, sets the output bounds and opens the window: a ring buffer over the
 * input and an array of row pointers, one per kernel row. Each execute() then moves the ring on,
 * obtains an output line, convolves the rows into it and releases it. The base class does the work
 * that is the same for all sample types, and the template adds what depends on the coefficient and
 * sample types.
 */
#include "zelk_convolution8xnbitsengine.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "zelk_convolutionfastrows.h"
#include "zelk_dstbuffer.h"
#include "zelk_header.h"
#include "zelk_memory.h"
#include "zelk_numeric.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"
#include "zelk_ringbuffer.h"

namespace zelk {

namespace {

using Fixed = convolution::Fixed;

constexpr const char* METHOD = "ZELK_Convolution8xNbitsEngine::initiate()";
constexpr const char* FILE_NAME = "zelk_convolution8xnbitsengine_templ";

template <class T> bool is_member_input(const ZELK_Header& header)
{
    const bool floating = std::is_floating_point_v<T>;
    const ZELK_DataType* type = floating ? ZELK_DataType::floating : ZELK_DataType::u_integer;
    // The width in bits tells float from double and 8-bit from 16-bit samples, since each pair
    // shares a data type.
    return header.data_type() == type && header.bits_per_sample == 8 * sizeof(T);
}

// The output bounds of the member: the sample range, or the largest finite values.
template <class T> T lowest_output()
{
    // For floating types numeric_limits::min() is the smallest positive normal value, so the lower
    // bound is the negated maximum.
    return std::is_floating_point_v<T> ? -std::numeric_limits<T>::max() : T{0};
}

}  // namespace

bool ZELK_Convolution8xNbitsEngineBase::check(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                              ZELK_DstBuffer* dst, bool accepted,
                                              const ZELK_KernelAttr* kernel, bool has_coefficients)
{
    if (!check_version(manager(), {METHOD, FILE_NAME, 67}))
        return false;
    if (!ZELK_ProcessEngine::initiate(header, src, dst))
        return false;
    // A null header makes accepted false in initiate(), and the short circuit then keeps the
    // header from being read here. Palette images and encoded data are refused as unsupported,
    // while a bad kernel below counts as an argument error.
    if (!accepted || !header->palette.is_empty() ||
        !ZELK_EncodeType::is_raw(header->encode_type())) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {METHOD, FILE_NAME, 77});
        return false;
    }
    if (kernel == nullptr || !kernel->is_valid() || !has_coefficients) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT, {METHOD, FILE_NAME, 84});
        return false;
    }
    return true;
}

bool ZELK_Convolution8xNbitsEngineBase::open_window(const ZELK_Header* header,
                                                    const ZELK_KernelAttr& kernel, bool absolute)
{
    channels_ = header->channels;
    width_ = header->width;
    height_ = header->height;
    bits_ = header->bits_per_sample;
    floating_ = header->data_type() == ZELK_DataType::floating;
    absolute_ = absolute;
    kernel_width_ = kernel.width;
    kernel_height_ = kernel.height;
    ring_ = ZELK_RingBufferOutlineCopy::create(manager(), input_buffer(), header, &kernel);
    if (ring_ == nullptr)
        return false;
    rows_ = new_array<const unsigned char*>(manager(), kernel_height_);
    // The ring is destroyed and its pointer cleared at once, so that terminate() does not destroy
    // it a second time.
    if (rows_ == nullptr) {
        ring_->destroy();
        ring_ = nullptr;
        return false;
    }
    // The ring accepted the line, so it and its sample count fit in 32 bits.
    header->line_bytes(line_bytes_);
    // Counts samples, not pixels: 100 pixels of 3 channels give 300.
    samples_ = width_ * channels_;
    output_header().width = width_;
    output_header().height = height_;
    return dst_buffer()->block_bytes(line_bytes_);
}

unsigned char* ZELK_Convolution8xNbitsEngineBase::begin_line()
{
    // The counter goes up before the test, so calls 1 to height_ pass and the next one fails
    // without touching the ring or the output buffer.
    if (++line_count_ > height_ || !ring_->next_line())
        return nullptr;
    unsigned char* out = dst_buffer()->get();
    if (out == nullptr)
        return nullptr;
    unsigned char* const* ring_rows = ring_->rows();
    // Only pointers are copied, not samples. They are read again for each line, after next_line()
    // has moved the window, and hold for that line alone.
    for (std::uint32_t r = 0; r < kernel_height_; ++r)
        rows_[r] = ring_rows[r];
    return out;
}

bool ZELK_Convolution8xNbitsEngineBase::end_line()
{
    return dst_buffer()->release(line_bytes_);
}

bool ZELK_Convolution8xNbitsEngineBase::terminate()
{
    // The ring is null when initiation failed before or while opening the window, or when this has
    // already run; clearing both pointers makes a repeated call harmless to them.
    if (ring_ != nullptr)
        ring_->destroy();
    ring_ = nullptr;
    delete_array(manager(), rows_);
    rows_ = nullptr;
    return ZELK_ProcessEngine::terminate();
}

template <class K, class T>
bool ZELK_Convolution8xNbitsEngine<K, T>::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                                   ZELK_DstBuffer* dst,
                                                   const ZELK_Kernel<K>* kernel, bool absolute)
{
    const bool accepted = header != nullptr && is_member_input<T>(*header);
    if (!check(header, src, dst, accepted, kernel, kernel != nullptr && kernel->data() != nullptr))
        return false;
    // The kernel may be dereferenced only after check() has refused a null one. The copy frees the
    // caller's kernel from having to outlive this call, which the creator's local Q12 kernel
    // relies on.
    if (!(kernel_ = *kernel))
        return false;
    min_ = lowest_output<T>();
    max_ = std::numeric_limits<T>::max();
    // The plan is made from the engine's own copy, the same coefficients that execute() passes
    // along with it. Q12 kernels have no plan, and execute() passes null for them.
    if constexpr (std::is_same_v<K, double>)
        convolution::plan_rows(kernel_.data(), kernel_.width, kernel_.height, header->channels,
                               plan_);
    return open_window(header, kernel_, absolute);
}

template <class K, class T> bool ZELK_Convolution8xNbitsEngine<K, T>::execute()
{
    unsigned char* out = begin_line();
    if (out == nullptr)
        return false;
    // Floating samples never take the absolute value.
    const convolution::RowShape shape{kernel_width_, kernel_height_, samples_, channels_,
                                      absolute_ && !floating_};
    const convolution::RowPlan* plan = nullptr;
    if constexpr (std::is_same_v<K, double>)
        plan = &plan_;
    convolution::convolve_row_fast(rows_, kernel_.data(), plan, shape, min_, max_,
                                   reinterpret_cast<T*>(out));
    return end_line();
}

// The member definitions are in this source file, so only the pairs listed here can be linked from
// elsewhere. A sample type added to the creator's lists needs its line here too. Q12 has no
// floating pairs because the creator sends floating samples to the double kernel.
template class ZELK_Convolution8xNbitsEngine<double, unsigned char>;
template class ZELK_Convolution8xNbitsEngine<double, unsigned short>;
template class ZELK_Convolution8xNbitsEngine<double, float>;
template class ZELK_Convolution8xNbitsEngine<double, double>;
template class ZELK_Convolution8xNbitsEngine<Fixed, unsigned char>;
template class ZELK_Convolution8xNbitsEngine<Fixed, unsigned short>;

}  // namespace zelk
