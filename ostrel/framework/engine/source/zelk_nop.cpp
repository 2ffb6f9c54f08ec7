/*
 * Builds a pass-through engine over a source; if nop is null, regist_engine destroys src and dst.
 */
#include "zelk_nop.h"

#include "zelk_manager.h"
#include "zelk_memory.h"
#include "zelk_nopengine.h"

namespace zelk {

ZELK_Engine* ZELK_Nop::engine(const ZELK_Header* header, ZELK_SrcBuffer* src)
{
    ZELK_DstBuffer* dst = manager()->create_buffer();
    auto* nop = create_initiated<ZELK_NopEngine>(manager(), header, src, dst);
    return regist_engine(nop, src, dst);
}

}  // namespace zelk
