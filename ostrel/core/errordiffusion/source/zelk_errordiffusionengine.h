// ZELK_ErrorDiffusionEngine: the part of the error-diffusion engines that does not depend on the
// sample type or the kernel: the input check (one channel, 8 or 16 bits, u_integer, no
// palette), the 1-bit output header, the weights in use and their sum check, the divisor, and
// the error lines (one per line the kernel reaches, each width + 2 x margin ints, recycled by
// rotation after every line).
#pragma once

#include <cstdint>

#include "zelk_processlinetolineengine.h"
#include "zelk_vector.h"

namespace zelk {

class ZELK_ErrorDiffusionEngine : public ZELK_ProcessLineToLineEngine {
public:
    // What a kernel engine reports under its own name.
    struct Sites {
        const char* method;
        const char* file;
        std::int32_t version_line;
        std::int32_t count_line;
        std::int32_t sum_line;
    };
    struct Shape {
        std::uint32_t weights;  // how many weights the kernel takes
        std::uint32_t lines;    // error lines, 2 or 3
        std::uint32_t margin;   // ints before and after each line
    };
    explicit ZELK_ErrorDiffusionEngine(ZELK_Manager* manager)
        : ZELK_ProcessLineToLineEngine(manager), weights_(manager)
    {
    }

    bool terminate() override;
    using ZELK_ProcessLineToLineEngine::initiate;
    // The input check, the width, the 1-bit output and its block size.
    bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst) override;
    // The typed initiate with the caller's weights (at least the kernel's count).
    virtual bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                          const ZELK_Vector<unsigned char>* weights) = 0;

protected:
    // The typed initiate of a kernel over samples of bits bits.
    bool initiate_kernel(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                         const ZELK_Vector<unsigned char>* weights, std::uint16_t bits,
                         const Shape& shape, const Sites& sites);
    // After a line: the current error line, which the row has cleared, becomes the last one.
    void rotate_error_lines();

    std::int32_t* const* error_lines() const { return rows_; }
    const unsigned char* weights() const { return weights_.data(); }
    std::uint32_t width() const { return width_; }
    std::int32_t divisor() const { return divisor_; }
    void divisor(std::int32_t value) { divisor_ = value; }

private:
    static constexpr std::uint32_t MAX_LINES = 3;

    ZELK_Vector<unsigned char> weights_;
    std::uint32_t width_ = 0;
    std::int32_t divisor_ = 256;
    std::uint32_t line_count_ = 0;
    std::uint32_t line_ints_ = 0;
    std::uint32_t margin_ = 0;
    std::int32_t* lines_[MAX_LINES] = {};  // the arrays, margins included
    std::int32_t* rows_[MAX_LINES] = {};   // pixel 0 of each, in line order
};

}  // namespace zelk
