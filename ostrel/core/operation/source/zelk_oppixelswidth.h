// ZELK_OpPixelsWidth: what the two width-class front ends of the pixel operators share
// (ZELK_OpPixels8xNBits for samples of whole bytes, ZELK_OpPixels1 for 1-bit samples). Given
// the inputs in order (base, operand, mask) already cut to lie inside the base from (x, y),
// build checks them (exactly input_count() entries, each non-null with a header; else
// ERROR_ARGUMENT at the caller's site), takes each input's header and a new source on it, a
// destination from the workflow and the engine that new_engine makes, and registers it;
// whatever was taken is given back when no engine can be built.
#pragma once

#include <cstdint>

#include "zelk_enginecreator.h"
#include "zelk_memory.h"
#include "zelk_report.h"
#include "zelk_utility.h"
#include "zelk_vector.h"

namespace zelk {

class ZELK_DstBuffer;
class ZELK_Engine;
class ZELK_Header;
class ZELK_SrcBuffer;

class ZELK_OpPixelsWidth : public ZELK_EngineCreator, public ZELK_Utility {
public:
    using ZELK_Utility::ZELK_Utility;

    // The engine of the width class and operator, initiated, or null (it reports).
    virtual ZELK_Engine* new_engine(const ZELK_Vector<const ZELK_Header*>& headers,
                                    const ZELK_Vector<ZELK_SrcBuffer*>& srcs, ZELK_DstBuffer* dst,
                                    std::uint32_t x, std::uint32_t y) = 0;
    virtual bool is_valid_inputs(const ZELK_Vector<ZELK_Engine*>& inputs);

protected:
    // 2 for the unmasked templates, 3 for the masked ones.
    virtual std::size_t input_count() const = 0;
    ZELK_Engine* build(const ZELK_Vector<ZELK_Engine*>& inputs, std::uint32_t x, std::uint32_t y,
                       const ZELK_ReportSite& site);

    // Creates Engine, calls its typed initiate, sets its initiated flag or destroys it.
    template <class Engine>
    ZELK_Engine* make(const ZELK_Vector<const ZELK_Header*>& headers,
                      const ZELK_Vector<ZELK_SrcBuffer*>& srcs, ZELK_DstBuffer* dst,
                      std::uint32_t x, std::uint32_t y)
    {
        return create_initiated<Engine>(manager(), headers, srcs, dst, x, y);
    }
};

// The width class Base serving one engine type with N inputs.
template <class Base, class Engine, std::size_t N> class ZELK_OpPixelsWidthOf : public Base {
public:
    using Base::Base;

    ZELK_Engine* new_engine(const ZELK_Vector<const ZELK_Header*>& headers,
                            const ZELK_Vector<ZELK_SrcBuffer*>& srcs, ZELK_DstBuffer* dst,
                            std::uint32_t x, std::uint32_t y) override
    {
        return this->template make<Engine>(headers, srcs, dst, x, y);
    }

protected:
    std::size_t input_count() const override { return N; }
};

}  // namespace zelk
