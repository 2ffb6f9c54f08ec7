#include "zelk_constantcolorraw.h"

#include "zelk_constantcolorraw1engine_templ.h"
#include "zelk_constantcolorraw8xnbitsengine_templ.h"
#include "zelk_engine.h"
#include "zelk_header.h"
#include "zelk_manager.h"
#include "zelk_memory.h"
#include "zelk_report.h"

namespace zelk {

namespace {

constexpr const char* METHOD = "ZELK_ConstantColorRaw::engine()";
constexpr const char* FILE_NAME = "zelk_constantcolorraw";
// A missing header or values vector.
constexpr ZELK_ReportSite SITE_NULL{METHOD, FILE_NAME, 58};

// Creates, initiates and registers the generating engine (no source).
template <class Engine, class T>
ZELK_Engine* generate(ZELK_Manager* manager, const ZELK_Header* header,
                      const ZELK_Vector<T>* values)
{
    ZELK_DstBuffer* dst = manager->create_buffer();
    Engine* engine = create<Engine>(manager);
    if (engine != nullptr &&
        !ZELK_EngineCreator::initiate_or_destroy(engine, engine->initiate(header, dst, values)))
        engine = nullptr;
    return ZELK_EngineCreator::regist_engine(engine, nullptr, dst);
}

// Every value within [low, high] copied as Narrow into a vector on the stack, then the 8xN
// engine of Narrow; a value outside reports at site.
template <class Narrow, class Wide>
ZELK_Engine* generate_narrowed(ZELK_Manager* manager, const ZELK_Header* header,
                               const ZELK_Vector<Wide>& values, Wide low, Wide high,
                               const ZELK_ReportSite& site)
{
    ZELK_Vector<Narrow> narrow(manager);
    for (const Wide value : values) {
        if (value < low || value > high) {
            report(manager, ZELK_Status::ERROR_ARGUMENT, site);
            return nullptr;
        }
        if (!narrow.push_back(static_cast<Narrow>(value)))
            return nullptr;
    }
    return generate<ZELK_ConstantColorRaw8xNBitsEngine<Narrow>>(manager, header, &narrow);
}

bool present(ZELK_Manager* manager, const ZELK_Header* header, const void* values)
{
    if (header != nullptr && values != nullptr)
        return true;
    report(manager, ZELK_Status::ERROR_ARGUMENT, SITE_NULL);
    return false;
}

}  // namespace

ZELK_Engine* ZELK_ConstantColorRaw::engine(const ZELK_Header* header,
                                           const ZELK_Vector<double>* values)
{
    if (!present(manager(), header, values))
        return nullptr;
    return generate<ZELK_ConstantColorRaw8xNBitsEngine<double>>(manager(), header, values);
}

ZELK_Engine* ZELK_ConstantColorRaw::engine(const ZELK_Header* header,
                                           const ZELK_Vector<float>* values)
{
    if (!present(manager(), header, values))
        return nullptr;
    return generate<ZELK_ConstantColorRaw8xNBitsEngine<float>>(manager(), header, values);
}

ZELK_Engine* ZELK_ConstantColorRaw::engine(const ZELK_Header* header,
                                           const ZELK_Vector<int>* values)
{
    if (!present(manager(), header, values))
        return nullptr;
    const ZELK_ReportSite range{METHOD, FILE_NAME, 122};
    switch (header->bits_per_sample) {
    case 8:
        return generate_narrowed<char>(manager(), header, *values, -128, 127, range);
    case 16:
        return generate_narrowed<short>(manager(), header, *values, -32768, 32767, range);
    default:
        return generate<ZELK_ConstantColorRaw8xNBitsEngine<int>>(manager(), header, values);
    }
}

ZELK_Engine* ZELK_ConstantColorRaw::engine(const ZELK_Header* header,
                                           const ZELK_Vector<unsigned int>* values)
{
    if (!present(manager(), header, values))
        return nullptr;
    const ZELK_ReportSite range{METHOD, FILE_NAME, 180};
    switch (header->bits_per_sample) {
    case 1:
        return generate<ZELK_ConstantColorRaw1Engine<unsigned int>>(manager(), header, values);
    case 8:
        return generate_narrowed<unsigned char>(manager(), header, *values, 0u, 255u, range);
    case 16:
        return generate_narrowed<unsigned short>(manager(), header, *values, 0u, 65535u, range);
    default:
        return generate<ZELK_ConstantColorRaw8xNBitsEngine<unsigned int>>(manager(), header,
                                                                          values);
    }
}

}  // namespace zelk
