#include "zelk_convert1to8xnbits.h"

#include "zelk_convert1to8xnbitsengine.h"
#include "zelk_dstbuffer.h"
#include "zelk_engine.h"
#include "zelk_manager.h"
#include "zelk_memory.h"
#include "zelk_report.h"

namespace zelk {

namespace {

// The engine over T, created and initiated, or null.
template <class T>
ZELK_Engine* expansion(ZELK_Manager* manager, const ZELK_Header* header, ZELK_SrcBuffer* src,
                       ZELK_DstBuffer* dst, const ZELK_DataType* type, std::uint16_t bits,
                       int clear_value, int set_value)
{
    auto* engine = create<ZELK_Convert1To8xNBitsEngine<T>>(manager);
    if (engine == nullptr ||
        !ZELK_EngineCreator::initiate_or_destroy(
            engine, engine->initiate(header, src, dst, type, bits, clear_value, set_value)))
        return nullptr;
    return engine;
}

}  // namespace

ZELK_Engine* ZELK_Convert1To8xNBits::engine(ZELK_Engine* input, const ZELK_DataType* type,
                                            std::uint16_t bits, int clear_value, int set_value)
{
    const char* function = "ZELK_Convert1To8xNBits::engine()";
    const char* file = "zelk_convert1to8xnbits";
    if (input == nullptr) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT, {function, file, 50});
        return nullptr;
    }
    const ZELK_Header* header = input->header();
    ZELK_SrcBuffer* src = input->src_buffer();
    ZELK_DstBuffer* dst = manager()->create_buffer();
    ZELK_Engine* engine = nullptr;
    auto* m = manager();
    if (type == ZELK_DataType::u_integer && bits == 8)
        engine = expansion<unsigned char>(m, header, src, dst, type, bits, clear_value, set_value);
    else if (type == ZELK_DataType::u_integer && bits == 16)
        engine = expansion<unsigned short>(m, header, src, dst, type, bits, clear_value, set_value);
    else if (type == ZELK_DataType::u_integer)
        report(m, ZELK_Status::ERROR_ARGUMENT, {function, file, 68});
    else if (type == ZELK_DataType::s_integer && bits == 8)
        engine = expansion<char>(m, header, src, dst, type, bits, clear_value, set_value);
    else if (type == ZELK_DataType::s_integer && bits == 16)
        engine = expansion<short>(m, header, src, dst, type, bits, clear_value, set_value);
    else if (type == ZELK_DataType::s_integer)
        report(m, ZELK_Status::ERROR_ARGUMENT, {function, file, 78});
    else
        report(m, ZELK_Status::ERROR_ARGUMENT, {function, file, 81});
    return regist_engine(engine, src, dst);
}

}  // namespace zelk
