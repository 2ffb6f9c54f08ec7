// ZELK_NBuffersInputEngine: the input side of multi-input engines, a second base beside the
// engine itself: a copy of each input header (made in manager memory) and the sources, one per
// input, in the same order.
#pragma once

#include <cstdint>

#include "zelk_vector.h"

namespace zelk {

class ZELK_Header;
class ZELK_Manager;
class ZELK_SrcBuffer;

class ZELK_NBuffersInputEngine {
public:
    explicit ZELK_NBuffersInputEngine(ZELK_Manager* manager);
    ZELK_NBuffersInputEngine(const ZELK_NBuffersInputEngine&) = delete;
    ZELK_NBuffersInputEngine& operator=(const ZELK_NBuffersInputEngine&) = delete;
    virtual ~ZELK_NBuffersInputEngine() = default;

    // As many headers as sources, at least one; no null header or source; every header valid.
    virtual bool initiate(const ZELK_Vector<const ZELK_Header*>& headers,
                          const ZELK_Vector<ZELK_SrcBuffer*>& srcs);
    // Destroys the header copies, and the sources when the engine was initiated.
    virtual bool terminate(bool initiated);

    std::uint32_t input_count() const { return static_cast<std::uint32_t>(srcs_.size()); }
    const ZELK_Header* input_header(std::uint32_t i) const { return headers_[i]; }
    ZELK_SrcBuffer* input_buffer(std::uint32_t i) const { return srcs_[i]; }

private:
    ZELK_Manager* manager_;
    ZELK_Vector<const ZELK_Header*> headers_;
    ZELK_Vector<ZELK_SrcBuffer*> srcs_;
};

}  // namespace zelk
