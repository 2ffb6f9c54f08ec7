// The common body of the two cubic-convolution pass front ends (ZELK_ScaleWidthCC and
// ZELK_ScaleHeightCC): after their own early returns, take a source on the input and a
// destination, pick the engine instance by the input's sample type and the weight type, create,
// initiate and register it. An unsupported sample type is reported at the front end's lines
// (110 for u_integer, 128 for s_integer, 133 for any other data type) and the buffers released.
#pragma once

#include <cstdint>

#include "zelk_cubickernel.h"
#include "zelk_dstbuffer.h"
#include "zelk_engine.h"
#include "zelk_enginecreator.h"
#include "zelk_header.h"
#include "zelk_manager.h"
#include "zelk_memory.h"
#include "zelk_report.h"
#include "zelk_sampletypevisit.h"

namespace zelk {

// The sample types of the cubic passes (the SIMD rows and the tests sweep the same list).
using ZELK_CubicSampleTypes = ZELK_SampleTypeList<unsigned char, unsigned short, char, short>;

template <template <class, class> class Engine> struct ZELK_CubicPass {
    static ZELK_Engine* build(ZELK_Manager* manager, ZELK_Engine* input, std::uint32_t size,
                              bool fixed, double a, const char* method, const char* file)
    {
        const ZELK_Header* header = input->header();
        ZELK_SrcBuffer* src = input->src_buffer();
        ZELK_DstBuffer* dst = manager->create_buffer();
        ZELK_Engine* engine = visit_sample_type<ZELK_CubicSampleTypes>(
            sample_code_of(*header),
            [&](auto sample) {
                using T = typename decltype(sample)::type;
                return make<T>(manager, header, src, dst, size, fixed, a);
            },
            [&]() -> ZELK_Engine* {
                const bool u = header->data_type() == ZELK_DataType::u_integer;
                const bool s = header->data_type() == ZELK_DataType::s_integer;
                report(manager, ZELK_Status::ERROR_UNSUPPORTED,
                       {method, file,
                        u   ? 110
                        : s ? 128
                            : 133});
                return nullptr;
            });
        return ZELK_EngineCreator::regist_engine(engine, src, dst);
    }

private:
    template <class T, class W>
    static ZELK_Engine* make_with(ZELK_Manager* manager, const ZELK_Header* header,
                                  ZELK_SrcBuffer* src, ZELK_DstBuffer* dst, std::uint32_t size,
                                  double a)
    {
        return create_initiated<Engine<T, W>>(manager, header, src, dst, size, a, std::uint16_t{0});
    }

    template <class T>
    static ZELK_Engine* make(ZELK_Manager* manager, const ZELK_Header* header, ZELK_SrcBuffer* src,
                             ZELK_DstBuffer* dst, std::uint32_t size, bool fixed, double a)
    {
        return fixed ? make_with<T, ZELK_Q12>(manager, header, src, dst, size, a)
                     : make_with<T, double>(manager, header, src, dst, size, a);
    }
};

}  // namespace zelk
