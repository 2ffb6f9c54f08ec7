// ZELK_BufferInputEngine: the input side of single-input engines, a second base beside the
// engine itself: the manager and the one source the engine reads.
#pragma once

#include "zelk_report.h"

namespace zelk {

class ZELK_Header;
class ZELK_Manager;
class ZELK_SrcBuffer;

class ZELK_BufferInputEngine {
public:
    explicit ZELK_BufferInputEngine(ZELK_Manager* manager) : manager_(manager) {}
    ZELK_BufferInputEngine(const ZELK_BufferInputEngine&) = delete;
    ZELK_BufferInputEngine& operator=(const ZELK_BufferInputEngine&) = delete;
    virtual ~ZELK_BufferInputEngine() = default;

    // Keeps src; header must be valid.
    virtual bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src);
    // Destroys the source when the engine was initiated.
    virtual bool terminate(bool initiated);

    ZELK_SrcBuffer* input_buffer() const { return src_; }

protected:
    enum class Block { Line, Plane };
    // The source reads raw input one line or the whole plane per block. Encoded input, or a
    // block that leaves 32 bits, is reported as ERROR_UNSUPPORTED at site.
    bool read_raw(const ZELK_Header& header, Block block, const ZELK_ReportSite& site);

private:
    ZELK_Manager* manager_;
    ZELK_SrcBuffer* src_ = nullptr;
};

}  // namespace zelk
