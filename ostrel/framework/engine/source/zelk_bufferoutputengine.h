// ZELK_BufferOutputEngine: the output side of every engine that writes an image. It keeps the
// output header (a copy of the header given to its initiate, which derived engines adjust) and
// its destination buffer; readers get sources on that buffer, and a branch fans the output out
// to n pass-through engines.
#pragma once

#include "zelk_engine.h"
#include "zelk_header.h"

namespace zelk {

class ZELK_DstBuffer;

class ZELK_BufferOutputEngine : public ZELK_Engine {
public:
    explicit ZELK_BufferOutputEngine(ZELK_Manager* manager);

    // dst_end on the destination, then the engine's destroy.
    bool destroy() override;
    // Destroys the destination when initiated.
    bool terminate() override;
    const ZELK_Header* header() override { return &output_header_; }
    ZELK_SrcBuffer* src_buffer() override;
    ZELK_Vector<ZELK_Engine*> branch(std::uint32_t n) override;

    // The output initiate: nothing once the run holds an error; copies header as the output
    // header and keeps dst.
    virtual bool initiate(const ZELK_Header* header, ZELK_DstBuffer* dst);

    ZELK_DstBuffer* dst_buffer() const { return dst_; }

protected:
    ZELK_Header& output_header() { return output_header_; }
    // The bytes of one output line; 0 when they leave 32 bits (no buffer exists for such an
    // output).
    std::uint32_t output_line_bytes() const;

private:
    ZELK_Header output_header_;
    ZELK_DstBuffer* dst_ = nullptr;
};

}  // namespace zelk
