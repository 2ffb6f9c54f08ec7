/*
 * Builds the engine that widens a 1-bit image by turning the runtime pair of type and depth into a
 * compile-time sample type T. engine() refuses a null input first, then takes header and source
 * buffer from it and a new destination buffer from the manager. The visitor picks T and
 * expansion() creates and initiates the engine over it, while a pair outside the list is reported.
 * Both outcomes leave through regist_engine(), which therefore receives a null engine after a
 * refusal.
 */
#include "zelk_convert1to8xnbits.h"

#include "zelk_convert1to8xnbitsengine.h"
#include "zelk_dstbuffer.h"
#include "zelk_engine.h"
#include "zelk_manager.h"
#include "zelk_memory.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"
#include "zelk_sampletypevisit.h"

namespace zelk {

namespace {

// The engine over T, created and initiated, or null.
template <class T>
ZELK_Engine* expansion(ZELK_Manager* manager, const ZELK_Header* header, ZELK_SrcBuffer* src,
                       ZELK_DstBuffer* dst, const ZELK_DataType* type, std::uint16_t bits,
                       int clear_value, int set_value)
{
    return create_initiated<ZELK_Convert1To8xNBitsEngine<T>>(manager, header, src, dst, type, bits,
                                                             clear_value, set_value);
}

}  // namespace

ZELK_Engine* ZELK_Convert1To8xNBits::engine(ZELK_Engine* input, const ZELK_DataType* type,
                                            std::uint16_t bits, int clear_value, int set_value)
{
    const char* function = "ZELK_Convert1To8xNBits::engine()";
    const char* file = "zelk_convert1to8xnbits";
    if (!input_given(manager(), input, {function, file, 50}))
        return nullptr;
    const ZELK_Header* header = input->header();
    ZELK_SrcBuffer* src = input->src_buffer();
    ZELK_DstBuffer* dst = manager()->create_buffer();
    ZELK_Engine* engine = nullptr;
    auto* m = manager();
    engine = visit_sample_type<ZELK_SampleTypeList<unsigned char, unsigned short, char, short>>(
        sample_code_of(type, bits),
        [&](auto sample) {
            using T = typename decltype(sample)::type;
            return expansion<T>(m, header, src, dst, type, bits, clear_value, set_value);
        },
        [&]() -> ZELK_Engine* {
            // The reported number tells which part of the pair failed: u_integer with 32 bits
            // gives 68, s_integer with 4 bits gives 78, floating or a null type gives 81.
            const std::int32_t line = type == ZELK_DataType::u_integer   ? 68
                                      : type == ZELK_DataType::s_integer ? 78
                                                                         : 81;
            report(m, ZELK_Status::ERROR_ARGUMENT, {function, file, line});
            return nullptr;
        });
    return regist_engine(engine, src, dst);
}

}  // namespace zelk
