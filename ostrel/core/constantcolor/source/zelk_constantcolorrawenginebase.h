// ZELK_ConstantColorRawEngineBase: what every constant-colour engine shares whatever its sample
// type: the precomputed line, the count of lines written, the common checks of initiate and the
// step, which copies the line into one destination block per output line.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zelk_generateengine.h"

namespace zelk {

class ZELK_ConstantColorRawEngineBase : public ZELK_GenerateEngine {
public:
    using ZELK_GenerateEngine::ZELK_GenerateEngine;

    // Hands the line back, then the output side's terminate.
    bool terminate() override;
    // One line per call; false once height lines are written.
    bool execute() override;

protected:
    // Version, valid raw header, at least channels values (value_count; a null values vector
    // counts as none), then a zeroed line. The typed initiate fills it and sets the block size.
    bool initiate_line(const ZELK_Header* header, ZELK_DstBuffer* dst, bool has_values,
                       std::size_t value_count);

    unsigned char* line() const { return line_; }
    std::uint32_t line_bytes() const { return line_bytes_; }

private:
    unsigned char* line_ = nullptr;
    std::uint32_t line_bytes_ = 0;
    std::uint32_t written_ = 0;
};

}  // namespace zelk
