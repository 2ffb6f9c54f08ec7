/*
 * Turns a request to filter an image into a convolution engine for the right coefficient and
 * sample types. The creator takes the input's header and source buffer, adds a new destination
 * buffer and picks the sample type from the header. When fixed point is asked for on samples that
 * are not floating, the double kernel is first range-checked and converted to Q12; otherwise it is
 * handed on as it came. Once both buffers are held, each path ends in regist_engine(), with the
 * built engine or with null.
 */
#include "zelk_convolution.h"

#include <cstddef>
#include <cstdint>
#include <new>

#include "zelk_convolution8xnbitsengine.h"
#include "zelk_dstbuffer.h"
#include "zelk_engine.h"
#include "zelk_header.h"
#include "zelk_manager.h"
#include "zelk_memory.h"
#include "zelk_numeric.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"
#include "zelk_sampletypevisit.h"

namespace zelk {

namespace {

using Fixed = ZELK_FixedRealImpl<int, 12>;

constexpr const char* METHOD = "ZELK_Convolution::engine()";
constexpr const char* FILE_NAME = "zelk_convolution";

template <class K, class T>
ZELK_Engine* build(ZELK_Manager* manager, const ZELK_Header* header, ZELK_SrcBuffer* src,
                   ZELK_DstBuffer* dst, const ZELK_Kernel<K>* kernel, bool absolute)
{
    auto* engine = create_initiated<ZELK_Convolution8xNbitsEngine<K, T>>(manager, header, src, dst,
                                                                         kernel, absolute);
    return ZELK_EngineCreator::regist_engine(engine, src, dst);
}

// Whether every coefficient of a kernel has a 32-bit Q12 raw value.
bool fits_fixed(const ZELK_Kernel<double>* kernel)
{
    // A missing kernel passes, so that its refusal comes from the engine's own kernel check and
    // not from this range test.
    if (kernel == nullptr || kernel->data() == nullptr)
        return true;
    // Widened before the multiplication: 65536 x 65536 would wrap to 0 in 32 bits.
    const std::uint64_t count = std::uint64_t{kernel->width} * kernel->height;
    // 524287.5 x 4096 = 2147481600 still fits; 524288 x 4096 = 2147483648 is one past the largest
    // 32-bit value.
    for (std::uint64_t i = 0; i < count; ++i)
        if (!truncates_to_int32(kernel->data()[i] * 4096.0))
            return false;
    return true;
}

// kernel in Q12, each coefficient truncated toward zero; false when the temporary array
// cannot be allocated. A kernel without coefficients stays without them (the engine refuses
// it).
bool to_fixed(ZELK_Manager* manager, const ZELK_Kernel<double>* kernel, ZELK_Kernel<Fixed>& out)
{
    if (kernel == nullptr)
        return true;
    // Only the attributes are copied here. They have to be in place before value() below, which is
    // given a bare pointer and no count.
    static_cast<ZELK_KernelAttr&>(out) = *kernel;
    if (kernel->data() == nullptr)
        return true;
    const std::uint64_t count = std::uint64_t{kernel->width} * kernel->height;
    void* memory = count <= SIZE_MAX / sizeof(Fixed)
                       ? manager->allocate(static_cast<std::size_t>(count * sizeof(Fixed)))
                       : nullptr;
    if (memory == nullptr)
        return false;
    auto* raw = static_cast<Fixed*>(memory);
    const double* c = kernel->data();
    // The allocation is raw memory, so each element is constructed in place. For example 0.1 x
    // 4096 = 409.6 becomes raw 409, and -0.1 becomes -409. The caller has run fits_fixed() first,
    // so each product is in range.
    for (std::size_t i = 0; i < count; ++i)
        ::new (raw + i) Fixed(Fixed::from_raw(truncate_to_int32(c[i] * 4096.0)));
    const bool copied = out.value(raw);
    manager->deallocate(memory);
    return copied;
}

}  // namespace

ZELK_Engine* ZELK_Convolution::engine(ZELK_Engine* input, const ZELK_Kernel<double>* kernel,
                                      bool absolute, bool fixed_point)
{
    const ZELK_Header* header = input_header(manager(), input, {METHOD, FILE_NAME, 53});
    if (header == nullptr)
        return nullptr;
    ZELK_SrcBuffer* src = input->src_buffer();
    ZELK_DstBuffer* dst = manager()->create_buffer();
    const ZELK_DataType* type = header->data_type();
    const ZELK_SampleCode code = unsigned_or_floating_code(type, header->bits_per_sample);
    const auto refuse = [&](std::int32_t line) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {METHOD, FILE_NAME, line});
        return regist_engine(nullptr, src, dst);
    };
    if (fixed_point && type != ZELK_DataType::floating) {
        // A coefficient of magnitude 524288 or more has no 32-bit raw value.
        if (!fits_fixed(kernel)) {
            report(manager(), ZELK_Status::ERROR_ARGUMENT, {METHOD, FILE_NAME, 53});
            return regist_engine(nullptr, src, dst);
        }
        // This converted kernel lives only until the return; the engine keeps its own copy, made
        // while it is initiated.
        ZELK_Kernel<Fixed> fixed(manager());
        if (!to_fixed(manager(), kernel, fixed))
            return regist_engine(nullptr, src, dst);
        // A null kernel stays null instead of becoming a pointer to the empty local one.
        const ZELK_Kernel<Fixed>* k = kernel != nullptr ? &fixed : nullptr;
        return visit_sample_type<ZELK_SampleTypeList<unsigned char, unsigned short>>(
            code,
            [&](auto sample) {
                return build<Fixed, typename decltype(sample)::type>(manager(), header, src, dst, k,
                                                                     absolute);
            },
            [&] { return refuse(91); });
    }
    // Floating input arrives here even with fixed_point set, so the flag has no effect on it.
    return visit_sample_type<ZELK_SampleTypeList<unsigned char, unsigned short, float, double>>(
        code,
        [&](auto sample) {
            return build<double, typename decltype(sample)::type>(manager(), header, src, dst,
                                                                  kernel, absolute);
        },
        [&] { return refuse(123); });
}

}  // namespace zelk
