/*
 * Unites two images on their run lists instead of their pixels. The front end gathers header and
 * source buffer of each image, image 0 first, and hands them to a new engine. There initiate()
 * accepts the pair and wraps each source in a run buffer, execute() joins the same line of both,
 * and terminate() gives the buffers back. One counter, line_, serves both inputs, which is sound
 * because their headers must be equal.
 */
#include "zelk_orvyrle.h"

#include "zelk_dstbuffer.h"
#include "zelk_header.h"
#include "zelk_manager.h"
#include "zelk_memory.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"
#include "zelk_srcbuffer.h"
#include "zelk_vyrlebuffer.h"
#include "zelk_vyrlerun.h"

namespace zelk {

ZELK_Engine* ZELK_OrVYRLE::engine(ZELK_Engine* image0, ZELK_Engine* image1)
{
    if (image0 == nullptr || image1 == nullptr) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT,
               {"ZELK_OrVYRLE::engine()", "zelk_orvyrle", 61});
        return nullptr;
    }
    ZELK_Vector<const ZELK_Header*> headers(manager());
    ZELK_Vector<ZELK_SrcBuffer*> srcs(manager());
    for (ZELK_Engine* image : {image0, image1}) {
        ZELK_SrcBuffer* src = image->src_buffer();
        // Whichever push fails, src has not entered srcs, so it is destroyed here; a source stored
        // by an earlier pass goes to regist_engine() with a null engine.
        if (!headers.push_back(image->header()) || !srcs.push_back(src)) {
            if (src != nullptr)
                src->destroy();
            return ZELK_EngineCreator::regist_engine(nullptr, srcs, nullptr);
        }
    }
    ZELK_DstBuffer* dst = manager()->create_buffer();
    auto* engine = create_initiated<ZELK_OrVYRLEEngine>(manager(), headers, srcs, dst);
    return regist_engine(engine, srcs, dst);
}

ZELK_OrVYRLEEngine::ZELK_OrVYRLEEngine(ZELK_Manager* manager)
    : ZELK_MultiInputProcessEngine(manager), merged_(manager)
{
}

bool ZELK_OrVYRLEEngine::initiate(const ZELK_Vector<const ZELK_Header*>& headers,
                                  const ZELK_Vector<ZELK_SrcBuffer*>& srcs, ZELK_DstBuffer* dst)
{
    const char* method = "ZELK_OrVYRLEEngine::initiate()";
    const char* file = "zelk_orvyrleengine";
    if (!check_version(manager(), {method, file, 80}))
        return false;
    if (!ZELK_MultiInputProcessEngine::initiate(headers, srcs, dst))
        return false;
    const ZELK_Header& first = *headers[0];
    std::uint32_t block = 0;
    // The line size is computed last, so block is used only for a pair that has passed every other
    // test.
    if (headers.size() != 2 || *headers[1] != first || first.bits_per_sample != 1 ||
        first.channels != 1 || first.encode_type() != ZELK_EncodeType_vy_rle::instance() ||
        !vyrle_line_bytes_checked(first.width, block)) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {method, file, 89});
        return false;
    }
    for (std::uint32_t i = 0; i < 2; ++i) {
        runs_[i] = create_vyrle_buffer(manager(), srcs[i], headers[i]);
        if (runs_[i] == nullptr)
            return false;
    }
    return dst->block_bytes(block);
}

bool ZELK_OrVYRLEEngine::terminate()
{
    bool ended = true;
    // The loop variable is a reference, so the member itself becomes null and a second call finds
    // nothing to destroy. One failure does not keep the other buffer or the base class from being
    // ended.
    for (ZELK_VYRLEBuffer*& runs : runs_) {
        if (runs != nullptr && !runs->destroy())
            ended = false;
        runs = nullptr;
    }
    const bool base = ZELK_MultiInputProcessEngine::terminate();
    return ended && base;
}

bool ZELK_OrVYRLEEngine::execute()
{
    // False stands both for the end of the image and for a failed step.
    if (line_ >= runs_[0]->line_count())
        return false;
    const ZELK_VYRLERunArray a = runs_[0]->get_line(line_);
    const ZELK_VYRLERunArray b = runs_[1]->get_line(line_);
    if (!merged_.merge(a, b))
        return false;
    ++line_;
    return merged_.put_line(dst_buffer());
}

}  // namespace zelk
