/*
 * Picks the engine for a header and a vector of values, then creates, initiates and registers it.
 * Each overload refuses null pointers first, because the integer ones read the header's bits to
 * choose a sample type. Integer values bound for 8- or 16-bit samples are range-checked and copied
 * into a narrower vector. Whether the header's data type fits is left to the engine's initiate.
 */
#include "zelk_constantcolorraw.h"

#include <limits>

#include "zelk_constantcolorraw1engine_templ.h"
#include "zelk_constantcolorraw8xnbitsengine_templ.h"
#include "zelk_engine.h"
#include "zelk_header.h"
#include "zelk_manager.h"
#include "zelk_memory.h"
#include "zelk_report.h"
#include "zelk_sampletypevisit.h"

namespace zelk {

namespace {

// Both strings go into the reports, and the tests compare them and the site numbers literally, so
// the two must change together.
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
    Engine* engine = create_initiated<Engine>(manager, header, dst, values);
    return ZELK_EngineCreator::regist_engine(engine, nullptr, dst);
}

// Every value within the range of Narrow copied as Narrow into a vector on the stack, then the
// 8xN engine of Narrow; a value outside reports at site.
template <class Narrow, class Wide>
ZELK_Engine* generate_narrowed(ZELK_Manager* manager, const ZELK_Header* header,
                               const ZELK_Vector<Wide>& values, const ZELK_ReportSite& site)
{
    // The limits are held as Wide so that each value is compared before any cast. For unsigned
    // char they are 0 and 255, so 256 is refused instead of wrapping to 0.
    constexpr Wide low = std::numeric_limits<Narrow>::min();
    constexpr Wide high = std::numeric_limits<Narrow>::max();
    ZELK_Vector<Narrow> narrow(manager);
    for (const Wide value : values) {
        if (value < low || value > high) {
            report(manager, ZELK_Status::ERROR_ARGUMENT, site);
            return nullptr;
        }
        if (!narrow.push_back(static_cast<Narrow>(value)))
            return nullptr;
    }
    // narrow ends with this function. That is long enough, because the engine's initiate copies
    // the values into its own line and keeps no pointer to them.
    return generate<ZELK_ConstantColorRaw8xNBitsEngine<Narrow>>(manager, header, &narrow);
}

// values is a const void* so that one function serves vectors of every value type; only whether it
// is null matters.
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
    return visit_sample_type<ZELK_SampleTypeList<char, short>>(
        sample_code_of(ZELK_DataType::s_integer, header->bits_per_sample),
        [&](auto sample) {
            using Narrow = typename decltype(sample)::type;
            return generate_narrowed<Narrow>(manager(), header, *values, range);
        },
        [&] {
            return generate<ZELK_ConstantColorRaw8xNBitsEngine<int>>(manager(), header, values);
        });
}

ZELK_Engine* ZELK_ConstantColorRaw::engine(const ZELK_Header* header,
                                           const ZELK_Vector<unsigned int>* values)
{
    if (!present(manager(), header, values))
        return nullptr;
    const ZELK_ReportSite range{METHOD, FILE_NAME, 180};
    // Handled before the visit because 1-bit samples are packed by an engine of their own. The
    // values stay unsigned int, so even 0x80000000 counts as set.
    if (header->bits_per_sample == 1)
        return generate<ZELK_ConstantColorRaw1Engine<unsigned int>>(manager(), header, values);
    return visit_sample_type<ZELK_SampleTypeList<unsigned char, unsigned short>>(
        unsigned_sample_code(header->bits_per_sample),
        [&](auto sample) {
            using Narrow = typename decltype(sample)::type;
            return generate_narrowed<Narrow>(manager(), header, *values, range);
        },
        [&] {
            return generate<ZELK_ConstantColorRaw8xNBitsEngine<unsigned int>>(manager(), header,
                                                                              values);
        });
}

}  // namespace zelk
