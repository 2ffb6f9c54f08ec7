#include "zelk_rewriteheader.h"

#include "zelk_engine.h"
#include "zelk_manager.h"
#include "zelk_memory.h"
#include "zelk_report.h"
#include "zelk_rewriteheaderengine.h"

namespace zelk {

ZELK_Engine* ZELK_RewriteHeader::engine(ZELK_Engine* input, const ZELK_Header* new_header)
{
    const ZELK_Header* header = input != nullptr ? input->header() : nullptr;
    if (header == nullptr || new_header == nullptr) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT,
               {"ZELK_RewriteHeader::engine()", "zelk_rewriteheader", 55});
        return nullptr;
    }
    ZELK_SrcBuffer* src = input->src_buffer();
    ZELK_DstBuffer* dst = manager()->create_buffer();
    auto* rewrite = create<ZELK_RewriteHeaderEngine>(manager());
    if (rewrite != nullptr &&
        !initiate_or_destroy(rewrite, rewrite->initiate(header, src, dst, new_header)))
        rewrite = nullptr;
    return regist_engine(rewrite, src, dst);
}

}  // namespace zelk
