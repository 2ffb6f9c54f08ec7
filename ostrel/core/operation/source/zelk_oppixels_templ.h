// ZELK_OpPixels: the operator layer of the pixel operators, which combine an operand image into
// a base image with the operand's top-left pixel at (x, y) of the base (either may be negative
// or lie beyond the base). The result has the base's header; only the pixels the operand covers
// change. ZELK_Overwrite and ZELK_Or are built on it.
//
// engine(base, operand, mask, x, y) gathers the inputs (0 base, 1 operand, 2 mask), checks them
// (present, with a header, no engine given twice), and returns the base itself when the
// operand does not overlap it (the operand and mask engines are destroyed). Otherwise
// clip_inputs cuts the operand, with ZELK_Crop, to the part that lies on the base: first to the
// window at (p, q) = (-x, -y) where those are positive, of min(base, operand) size, then to what
// is left of the base right of and below (x', y') = (max(x, 0), max(y, 0)); a mask is cut to
// the window at (p, q) of the cut operand's size.
// create_engine then picks the width class by the base's bits and data type:
//
//   bits  data type    front end                                  tags
//   1     any          ZELK_OpPixels1UnMasked<Op>                 all (the engine refuses some)
//   8     u_integer    ZELK_OpPixels8xNBitsUnMasked<Op, uchar>    all
//   8     s_integer    <Op, char>                                 Add, Sub, Multiply, Overwrite
//   16    u_integer    <Op, ushort>                               all
//   16    s_integer    <Op, short>                                Add, Sub, Multiply, Overwrite
//   32    u_integer    <Op, uint>                                 the same and MultiplyWithNorm.
//   32    s_integer    <Op, int>                                  Add, Sub, Multiply, Overwrite
//   32    floating     <Op, float>                                Add, Sub, Multiply, Overwrite
//   64    floating     <Op, double>                               Add, Sub, Multiply, Overwrite
//
// Everything else is refused with ERROR_UNSUPPORTED. The masked form (ZELK_OpPixelsMasked)
// first widens the 1-bit mask to the operand's form, so that its engines combine bitwise.
#pragma once

#include <cstdint>

#include "zelk_engine.h"
#include "zelk_enginecreator.h"
#include "zelk_header.h"
#include "zelk_oppixels1_templ.h"
#include "zelk_oppixels8xnbits_templ.h"
#include "zelk_pixeloperator.h"
#include "zelk_report.h"
#include "zelk_sampletypevisit.h"
#include "zelk_utility.h"
#include "zelk_vector.h"

namespace zelk {

class ZELK_OpPixels : public ZELK_EngineCreator, public ZELK_Utility {
public:
    using ZELK_Utility::ZELK_Utility;

    // The masked form; the unmasked operators pass a null mask.
    virtual ZELK_Engine* engine(ZELK_Engine* base, ZELK_Engine* operand, ZELK_Engine* mask,
                                std::int32_t x, std::int32_t y);
    // The width class's engine for inputs that lie inside the base from (x, y).
    virtual ZELK_Engine* create_engine(ZELK_Vector<ZELK_Engine*>& inputs, std::uint32_t x,
                                       std::uint32_t y) = 0;
    // Base and operand (and a mask, for the masked operators) non-null with headers.
    virtual bool is_valid_inputs(const ZELK_Vector<ZELK_Engine*>& inputs, std::int32_t x,
                                 std::int32_t y);
    // Cuts the operand (and mask) in inputs to the part on the base; out_x, out_y receive the
    // placement of what is left.
    virtual bool clip_inputs(ZELK_Vector<ZELK_Engine*>& inputs, std::int32_t x, std::int32_t y,
                             std::uint32_t& out_x, std::uint32_t& out_y);

protected:
    virtual bool masked() const = 0;
    // Turns the 1-bit mask in inputs[2] into a mask of the operand's bits and channels: a set
    // bit becomes an all-ones unsigned sample in every channel of its pixel. False (with a
    // report) when the mask is not 1-bit, the operand's samples are not 1, 8, 16 or 32 bits, or
    // a stage cannot be built.
    bool widen_mask(ZELK_Vector<ZELK_Engine*>& inputs);
};

template <class Op> class ZELK_OpPixelsUnMasked : public ZELK_OpPixels {
    using P = ZELK_PixelOperator;
    static constexpr bool arithmetic =
        P::is<Op, P::Add> || P::is<Op, P::Sub> || P::is<Op, P::Multiply> || P::is<Op, P::Overwrite>;
    static constexpr bool wide_unsigned = arithmetic || P::is<Op, P::MultiplyWithNormalization>;

public:
    using ZELK_OpPixels::engine;
    using ZELK_OpPixels::ZELK_OpPixels;

    ZELK_Engine* create_engine(ZELK_Vector<ZELK_Engine*>& inputs, std::uint32_t x,
                               std::uint32_t y) override
    {
        const ZELK_Header& base = *inputs[0]->header();
        if (base.bits_per_sample == 1)
            return ZELK_OpPixels1UnMasked<Op>(manager()).engine(inputs, x, y);
        return visit_sample_type<ZELK_AllSampleTypes>(
            sample_code_of(base),
            [&](auto sample) {
                using T = typename decltype(sample)::type;
                return with<T>(inputs, x, y, unserved_line<T>());
            },
            [&] { return refuse(unknown_type_line(base.bits_per_sample)); });
    }

    // The unmasked form: the masked one with a null mask.
    virtual ZELK_Engine* engine(ZELK_Engine* base, ZELK_Engine* operand, std::int32_t x,
                                std::int32_t y)
    {
        return ZELK_OpPixels::engine(base, operand, nullptr, x, y);
    }

protected:
    bool masked() const override { return false; }

private:
    // The 8xN front end for T, or the refusal at line when T does not serve the tag (the
    // engine of such a pair is never instantiated). Unsigned 8- and 16-bit samples serve every
    // tag.
    template <class T>
    ZELK_Engine* with(ZELK_Vector<ZELK_Engine*>& inputs, std::uint32_t x, std::uint32_t y,
                      std::int32_t line = 0)
    {
        constexpr bool served =
            std::is_unsigned_v<T> && sizeof(T) <= 2
                ? true
                : (std::is_same_v<T, unsigned int> ? wide_unsigned : arithmetic);
        if constexpr (served)
            return ZELK_OpPixels8xNBitsUnMasked<Op, T>(manager()).engine(inputs, x, y);
        else
            return refuse(line);
    }

    // Where a sample type that does not serve the tag is refused (unsigned 8- and 16-bit
    // samples serve every tag).
    template <class T> static constexpr std::int32_t unserved_line()
    {
        switch (sample_code<T>) {
        case ZELK_SampleCode::s8:
            return 96;
        case ZELK_SampleCode::s16:
            return 121;
        case ZELK_SampleCode::u32:
            return 146;
        case ZELK_SampleCode::s32:
            return 162;
        case ZELK_SampleCode::f32:
            return 178;
        case ZELK_SampleCode::f64:
            return 200;
        default:
            return 0;
        }
    }

    // Where a data type without a sample type at the image's bits is refused.
    static std::int32_t unknown_type_line(std::uint16_t bits)
    {
        switch (bits) {
        case 8:
            return 100;
        case 16:
            return 125;
        case 32:
            return 182;
        case 64:
            return 204;
        default:
            return 207;
        }
    }

    ZELK_Engine* refuse(std::int32_t line)
    {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED,
               {"ZELK_OpPixelsUnMasked<OPBin, DataType>::create_engine()", "zelk_oppixels_templ",
                line});
        return nullptr;
    }
};

// The masked overwrite over samples of type T (the base's): unsigned char (also for 1-bit
// bases), unsigned short, unsigned int, char, short, int.
template <class Op, class T> class ZELK_OpPixelsMasked : public ZELK_OpPixels {
    static_assert(ZELK_PixelOperator::is<Op, ZELK_PixelOperator::Overwrite>,
                  "only the overwrite has a masked form");

public:
    using ZELK_OpPixels::ZELK_OpPixels;

    ZELK_Engine* create_engine(ZELK_Vector<ZELK_Engine*>& inputs, std::uint32_t x,
                               std::uint32_t y) override
    {
        if (!widen_mask(inputs))
            return nullptr;
        if (inputs[0]->header()->bits_per_sample == 1)
            return ZELK_OpPixels1Masked<Op>(manager()).engine(inputs, x, y);
        return ZELK_OpPixels8xNBitsMasked<Op, T>(manager()).engine(inputs, x, y);
    }

protected:
    bool masked() const override { return true; }
};

}  // namespace zelk
