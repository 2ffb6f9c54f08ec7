// ZELK_VYRLELineBase<Run, RunVector>: the line reader of run-length streams. ZELK_VYRLELine
// reads vy_rle (1 bit, 1 channel) and ZELK_VYRLENLine<unsigned int> vy_rlen (32 bits, 1 channel)
// from a source buffer, one line per get_next_line, into a run vector whose cursor then stands on
// the line's first run.
//
// The reader sets its source's block size to the largest line of the image width, so a block
// always holds at least one whole line, and reads blocks as windows with their length: it keeps
// the current block and its record position across lines and releases the block only when all
// its records are used, so lines may span blocks and blocks may end between any two records. A
// block whose length is not a whole number of records is refused as invalid data. The reader
// depends on its source (the source is freed only after both its engine and the reader ended).
#pragma once

#include <cstdint>
#include <cstring>

#include "zelk_header.h"
#include "zelk_memory.h"
#include "zelk_object.h"
#include "zelk_report.h"
#include "zelk_srcbuffer.h"
#include "zelk_status.h"
#include "zelk_vyrlerun.h"

namespace zelk {

template <typename Run, typename RunVector> class ZELK_VYRLELineBase : public ZELK_Object {
public:
    explicit ZELK_VYRLELineBase(ZELK_Manager* manager) : ZELK_Object(manager), line_(manager) {}

    // Forgets the held block.
    bool terminate() override
    {
        block_ = nullptr;
        index_ = 0;
        count_ = 0;
        return true;
    }

    virtual bool initiate(ZELK_SrcBuffer* src, const ZELK_Header* header);
    virtual bool accepts(const ZELK_Header* /*header*/) const { return true; }

    // Reads the next line into line(); false at the end of the data or on failure.
    bool get_next_line();

    RunVector& line() { return line_; }
    const RunVector& line() const { return line_; }

protected:
    // The largest line of width pixels, false when it leaves 32 bits.
    virtual bool largest_line_bytes(std::uint32_t width, std::uint32_t& out) const = 0;

private:
    bool next_block();

    RunVector line_;
    ZELK_SrcBuffer* src_ = nullptr;
    const unsigned char* block_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t count_ = 0;
};

template <typename Run, typename RunVector>
bool ZELK_VYRLELineBase<Run, RunVector>::initiate(ZELK_SrcBuffer* src, const ZELK_Header* header)
{
    static constexpr ZELK_ReportSite argument{"ZELK_VYRLELineBase::initiate()",
                                              "zelk_vyrlelinebase", 264};
    static constexpr ZELK_ReportSite unsupported{"ZELK_VYRLELineBase::initiate()",
                                                 "zelk_vyrlelinebase", 271};
    if (src == nullptr || header == nullptr) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT, argument);
        return false;
    }
    std::uint32_t block_bytes = 0;
    if (!accepts(header) || !largest_line_bytes(header->width, block_bytes)) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, unsupported);
        return false;
    }
    src_ = src;
    if (!src->block_bytes(block_bytes)) {
        return false;
    }
    return depend(src);
}

template <typename Run, typename RunVector> bool ZELK_VYRLELineBase<Run, RunVector>::next_block()
{
    static constexpr ZELK_ReportSite invalid{
        "ZELK_VYRLELineBase::get_next_line() - invalid src_buffer's block bytes.",
        "zelk_vyrlelinebase", 321};
    if (block_ != nullptr) {
        block_ = nullptr;
        if (!src_->release()) {
            return false;
        }
    }
    std::uint32_t bytes = 0;
    const unsigned char* block = src_->get(&bytes);
    if (block == nullptr) {
        return false;
    }
    block_ = block;
    index_ = 0;
    if (bytes % Run::RECORD_BYTES != 0) {
        count_ = 0;  // none of it is read; the block goes back on the next call
        report(manager(), ZELK_Status::ERROR_DATA, invalid);
        return false;
    }
    count_ = bytes / Run::RECORD_BYTES;
    return true;
}

template <typename Run, typename RunVector> bool ZELK_VYRLELineBase<Run, RunVector>::get_next_line()
{
    line_.clear();
    if (src_ == nullptr) {
        return false;
    }
    for (;;) {
        while (block_ == nullptr || index_ >= count_) {
            if (!next_block()) {
                return false;
            }
        }
        Run run;
        std::memcpy(&run, block_ + std::size_t{index_} * Run::RECORD_BYTES, Run::RECORD_BYTES);
        ++index_;
        if (run.is_line_end()) {
            return true;
        }
        if (!line_.append(run)) {
            return false;
        }
    }
}

}  // namespace zelk
