// ZELK_MergeChannel8xNbitsEngine<T>: merge of images with samples of type T (unsigned char,
// char, unsigned short, short, unsigned int, int, float, double) and any channel counts, one
// output line per step (zelk_mergechannelrow.h). The line pointers and the channel count of
// every input are kept in manager memory from initiate to terminate, so a step allocates
// nothing.
#pragma once

#include <cstdint>

#include "zelk_header.h"
#include "zelk_manager.h"
#include "zelk_memory.h"
#include "zelk_mergechannelengine.h"
#include "zelk_mergechannelrow.h"
#include "zelk_report.h"

namespace zelk {

template <class T> class ZELK_MergeChannel8xNbitsEngine : public ZELK_MergeChannelEngine {
public:
    using ZELK_MergeChannelEngine::ZELK_MergeChannelEngine;

    bool execute() override { return merge_step(lines_); }
    bool terminate() override
    {
        delete_array(manager(), lines_);
        delete_array(manager(), channels_);
        lines_ = nullptr;
        channels_ = nullptr;
        return ZELK_MergeChannelEngine::terminate();
    }
    using ZELK_MergeChannelEngine::initiate;
    bool initiate(const ZELK_Vector<const ZELK_Header*>& headers,
                  const ZELK_Vector<ZELK_SrcBuffer*>& srcs, ZELK_DstBuffer* dst,
                  const ZELK_ColorType* color_type) override
    {
        if (!ZELK_MergeChannelEngine::initiate(headers, srcs, dst, color_type))
            return false;
        if (input_header(0)->bits_per_sample != 8 * sizeof(T)) {
            report(manager(), ZELK_Status::ERROR_UNSUPPORTED,
                   {"ZELK_MergeChannel8xNbitsEngine::initiate()",
                    "zelk_mergechannel8xnbitsengine_templ", 200});
            return false;
        }
        lines_ = new_array<const unsigned char*>(manager(), input_count());
        channels_ = new_array<std::uint16_t>(manager(), input_count());
        if (lines_ == nullptr || channels_ == nullptr)
            return false;
        for (std::uint32_t i = 0; i < input_count(); ++i)
            channels_[i] = input_header(i)->channels;
        return true;
    }

private:
    void merge_line(const unsigned char* const* lines, unsigned char* out) override
    {
        merge_channel_row<T>(lines, channels_, input_count(), width(), out);
    }

    const unsigned char** lines_ = nullptr;
    std::uint16_t* channels_ = nullptr;
};

}  // namespace zelk
