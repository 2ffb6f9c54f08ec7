// ZELK_OrVYRLE: the union of two vy_rle images of equal headers (1 bit, 1 channel), line by line:
// the two ascending run lists are merged and runs that overlap or touch are joined. The output
// has the header of image 0. The engine reads both inputs whole into run buffers on its first
// step, then writes one line per step.
#pragma once

#include <cstdint>

#include "zelk_enginecreator.h"
#include "zelk_multiinputprocessengine.h"
#include "zelk_utility.h"
#include "zelk_vyrlerunarray.h"

namespace zelk {

class ZELK_VYRLEBuffer;

class ZELK_OrVYRLE : public ZELK_EngineCreator, public ZELK_Utility {
public:
    explicit ZELK_OrVYRLE(ZELK_Manager* manager) : ZELK_Utility(manager) {}
    virtual ZELK_Engine* engine(ZELK_Engine* image0, ZELK_Engine* image1);
};

class ZELK_OrVYRLEEngine : public ZELK_MultiInputProcessEngine {
public:
    explicit ZELK_OrVYRLEEngine(ZELK_Manager* manager);

    bool execute() override;
    bool terminate() override;
    using ZELK_MultiInputProcessEngine::initiate;
    bool initiate(const ZELK_Vector<const ZELK_Header*>& headers,
                  const ZELK_Vector<ZELK_SrcBuffer*>& srcs, ZELK_DstBuffer* dst) override;

private:
    ZELK_VYRLEBuffer* runs_[2] = {nullptr, nullptr};
    std::uint32_t line_ = 0;
    ZELK_VYRLERunArray merged_;  // the union of the current line, kept between lines
};

}  // namespace zelk
