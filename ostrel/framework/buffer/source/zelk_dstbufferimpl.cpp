/*
 * Creates the sources that read a buffer, and notes success in one flag that the single form tests
 * before it creates another.
 */
#include "zelk_dstbufferimpl.h"

#include "zelk_manager.h"
#include "zelk_memory.h"
#include "zelk_report.h"
#include "zelk_srcbufferimpl.h"

namespace zelk {

ZELK_SrcBuffer* ZELK_DstBufferImpl::create_src_buffer(ZELK_DstBuffer* owner)
{
    if (sources_created_) {
        report(manager(), ZELK_Status::ERROR_ILLEGAL_OPERATION,
               {"ZELK_DstBufferImpl::create_src_buffer()", "zelk_dstbufferimpl", 36});
        return nullptr;
    }
    ZELK_SrcBuffer* source = create_initiated<ZELK_SrcBufferImpl>(manager(), owner);
    // Set only on success, so a failed creation can be tried again.
    if (source != nullptr)
        sources_created_ = true;
    return source;
}

ZELK_Vector<ZELK_SrcBuffer*> ZELK_DstBufferImpl::create_src_buffer(ZELK_DstBuffer* owner,
                                                                   std::uint32_t n)
{
    ZELK_Vector<ZELK_SrcBuffer*> sources(manager());
    if (n == 0) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT,
               {"ZELK_DstBufferImpl::create_src_buffer()", "zelk_dstbufferimpl", 65});
        return sources;
    }
    if (!sources.reserve(n))
        return sources;
    for (std::uint32_t i = 0; i < n; ++i) {
        ZELK_SrcBuffer* source = create_initiated<ZELK_SrcBufferImpl>(manager(), owner);
        // The set is made whole or not at all. A source that could not be appended is not in the
        // vector, so it is destroyed on its own before the loop takes those already stored: if the
        // third append fails, that source goes first, then the two before it.
        if (source == nullptr || !sources.push_back(source)) {
            if (source != nullptr)
                source->destroy();
            for (std::uint32_t k = 0; k < sources.size(); ++k)
                sources[k]->destroy();
            sources.clear();
            return sources;
        }
    }
    sources_created_ = true;
    return sources;
}

}  // namespace zelk
