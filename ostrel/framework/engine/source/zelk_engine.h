// ZELK_Engine: one processing step of a pipeline. It reads its input through source buffers,
// writes its output through one destination buffer and does one unit of work (a line, a block,
// a plane) per execute; execute returns false once the engine has finished or failed, and the
// workflow then destroys it. An engine is also the image the next front end takes as input: a
// consumer asks it for its output header and for a new source on its output.
//
// Destroy order: (output engines) dst_end, then unregist from the relation when initiated, then
// the relation's end, which terminates (the buffers are destroyed), destructs and frees it.
#pragma once

#include <cstdint>

#include "zelk_object.h"
#include "zelk_vector.h"

namespace zelk {

class ZELK_Header;
class ZELK_SrcBuffer;

class ZELK_Engine : public ZELK_Object {
public:
    using ZELK_Object::ZELK_Object;

    bool destroy() override;
    bool terminate() override { return true; }
    // One step; false when the engine has finished or failed.
    virtual bool execute() = 0;
    // The output header.
    virtual const ZELK_Header* header() = 0;
    // A new source reading this engine's output.
    virtual ZELK_SrcBuffer* src_buffer() = 0;
    // n engines that each pass this engine's output on.
    virtual ZELK_Vector<ZELK_Engine*> branch(std::uint32_t n) = 0;
    // True while the run holds no error.
    virtual bool is_ok();
};

}  // namespace zelk
