// The shared body of the two colour-matrix front ends: which engine instance an input gets, the
// Q12 conversion of the fixed-point path, and the registration. Engine<V, T> is the family
// (general or 3 x 3); sites are the front end's own report sites.
//
//   fixed flag and data not floating: matrix and offsets to Q12 (raw = trunc(x x 4096)); a
//       value whose raw form leaves 32 bits (magnitude 524288 or more) is refused as an
//       argument (site.argument)
//       u_integer 8 bits -> <Q12, unsigned char>, other depths -> <Q12, unsigned short>,
//       other data types refused (site.fixed_unsupported)
//   otherwise: u_integer 8 bits -> <double, unsigned char>, other depths -> <double, unsigned
//       short>; floating 32 bits -> <double, float>, other depths -> <double, double>; other
//       data types refused (site.unsupported)
// Engines refuse depths that do not match their sample type.
#pragma once

#include "zelk_autodestroyptr.h"
#include "zelk_datatype.h"
#include "zelk_engine.h"
#include "zelk_enginecreator.h"
#include "zelk_fixedrealimpl.h"
#include "zelk_header.h"
#include "zelk_manager.h"
#include "zelk_matrix.h"
#include "zelk_memory.h"
#include "zelk_numeric.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"
#include "zelk_sampletypevisit.h"
#include "zelk_vector.h"

namespace zelk {

using ZELK_Q12 = ZELK_FixedRealImpl<int, 12>;

struct ZELK_ColorMatrixSites {
    ZELK_ReportSite argument;
    ZELK_ReportSite fixed_unsupported;
    ZELK_ReportSite unsupported;
};

// The Q12 offsets a fixed-point front end owns until it ends.
struct ZELK_ColorMatrixQ12Offsets {
    ZELK_AutoDestroyPtr<ZELK_Vector<ZELK_Q12>> pre;
    ZELK_AutoDestroyPtr<ZELK_Vector<ZELK_Q12>> post;
};

namespace colormatrix_detail {

inline ZELK_Q12 to_q12(double x)
{
    return ZELK_Q12::from_raw(truncate_to_int32(x * 4096.0));
}

// Whether every element (of a present vector) has a 32-bit Q12 raw value.
bool fits_q12(const ZELK_Matrix<double>& m);
bool fits_q12(const ZELK_Vector<double>* v);

bool to_q12(const ZELK_Matrix<double>& m, ZELK_Matrix<ZELK_Q12>& out);
// A null vector stays absent (out empty); false when memory fails.
bool to_q12(ZELK_Manager* manager, const ZELK_Vector<double>* v,
            ZELK_AutoDestroyPtr<ZELK_Vector<ZELK_Q12>>& out);

template <class E, class V>
ZELK_Engine* make(ZELK_Manager* manager, const ZELK_Header* header, ZELK_SrcBuffer* src,
                  ZELK_DstBuffer* dst, const ZELK_Matrix<V>& matrix, const ZELK_Vector<V>* pre,
                  const ZELK_Vector<V>* post, const ZELK_ColorType* color_type)
{
    return create_initiated<E>(manager, header, src, dst, matrix, pre, post, color_type);
}

}  // namespace colormatrix_detail

template <template <class, class> class Engine>
ZELK_Engine* build_color_matrix(ZELK_Manager* manager, ZELK_ColorMatrixQ12Offsets& q12,
                                ZELK_Engine* input, const ZELK_Matrix<double>* matrix,
                                const ZELK_Vector<double>* pre, const ZELK_Vector<double>* post,
                                const ZELK_ColorType* color_type, bool fixed,
                                const ZELK_ColorMatrixSites& sites)
{
    using namespace colormatrix_detail;
    const ZELK_Header* header = input_header(manager, input, sites.argument);
    if (header == nullptr)
        return nullptr;
    ZELK_SrcBuffer* src = input->src_buffer();
    ZELK_DstBuffer* dst = manager->create_buffer();
    ZELK_Engine* engine = nullptr;
    const ZELK_DataType* type = header->data_type();
    const ZELK_SampleCode code = unsigned_or_floating_code(type, header->bits_per_sample);
    const auto refuse = [&](const ZELK_ReportSite& site) -> ZELK_Engine* {
        report(manager, ZELK_Status::ERROR_UNSUPPORTED, site);
        return nullptr;
    };
    if (matrix == nullptr) {
        report(manager, ZELK_Status::ERROR_ARGUMENT, sites.argument);
    } else if (fixed && type != ZELK_DataType::floating) {
        ZELK_Matrix<ZELK_Q12> m(manager);
        if (!fits_q12(*matrix) || !fits_q12(pre) || !fits_q12(post))
            report(manager, ZELK_Status::ERROR_ARGUMENT, sites.argument);
        else if (to_q12(*matrix, m) && to_q12(manager, pre, q12.pre) &&
                 to_q12(manager, post, q12.post))
            engine = visit_sample_type<ZELK_SampleTypeList<unsigned char, unsigned short>>(
                code,
                [&](auto sample) {
                    return make<Engine<ZELK_Q12, typename decltype(sample)::type>>(
                        manager, header, src, dst, m, q12.pre.get(), q12.post.get(), color_type);
                },
                [&] { return refuse(sites.fixed_unsupported); });
    } else {
        engine =
            visit_sample_type<ZELK_SampleTypeList<unsigned char, unsigned short, float, double>>(
                code,
                [&](auto sample) {
                    return make<Engine<double, typename decltype(sample)::type>>(
                        manager, header, src, dst, *matrix, pre, post, color_type);
                },
                [&] { return refuse(sites.unsupported); });
    }
    return ZELK_EngineCreator::regist_engine(engine, src, dst);
}

}  // namespace zelk
