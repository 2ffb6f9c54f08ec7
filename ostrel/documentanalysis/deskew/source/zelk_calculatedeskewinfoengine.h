// ZELK_CalculateDeskewInfoEngine: the analysis behind ZELK_CalculateDeskewInfo (see
// zelk_calculatedeskewinfo.h). It reads the whole mask in one step and writes the result and the
// rank during that step.
//
// How one analysis traces the sides (its state): `filled` when at least three sides are flush
// with the region (the object fills it; the sides' mean distances give its box), else the
// pre-pass over the mask's outer lines decides `undecided`, `from_start` (the object touches the
// top side left of its middle: the sides are traced from their start index to their end) or
// `to_start` (right of the middle: from their beginning to the start index).
#pragma once

#include <cstdint>

#include "zelk_analyzeplaneengine.h"
#include "zelk_calculatedeskewinfo.h"

namespace zelk {

class ZELK_CalculateDeskewInfoEngine : public ZELK_AnalyzePlaneEngine {
public:
    explicit ZELK_CalculateDeskewInfoEngine(ZELK_Manager* manager)
        : ZELK_AnalyzePlaneEngine(manager), option_(75)
    {
    }

    bool terminate() override;
    bool analyze(const unsigned char* plane) override;
    using ZELK_AnalyzePlaneEngine::initiate;
    bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, const std::int32_t* region,
                  ZELK_DeskewInfo* result, Rank* rank,
                  const ZELK_CalculateDeskewInfoOption* option);

    enum class Trace { undecided = 0, from_start = 1, to_start = 2, filled = 3 };

    // The result before it is stored: box, top and left corner offsets.
    struct Box {
        std::int64_t x, y, w, h, top, left;
    };

private:
    struct Fit {
        int flag = 0;
        double slope = 0.0;
        double mean = 0.0;
    };

    std::uint32_t length(int side) const { return side % 2 == 0 ? width_ : height_; }
    std::uint32_t depth(int side) const { return side % 2 == 0 ? height_ : width_; }
    std::uint32_t image_index(int side, std::uint32_t k) const
    {
        return side < 2 ? k : length(side) - 1 - k;
    }
    unsigned char pixel(int side, std::uint32_t a, std::uint32_t d) const;
    std::int32_t plain_profile(int side, std::uint32_t a) const;
    std::int32_t bounded_profile(int side, std::uint32_t a) const;
    bool beyond_middle(int side, std::uint32_t d) const;
    std::uint32_t band(int side) const;

    int count_flush_sides();
    bool pre_pass();
    void scan_outer_line(int side, const unsigned char* line);
    void fill_profiles();
    Fit fit_side(int side) const;
    void build_result(int agreement, const Fit fit[4]);
    void corner_offsets(int agreement, double mean, double falling_top, double falling_left,
                        double rising_top, double rising_left, Box& box) const;
    void position(const Fit fit[4], const bool shorter[4], Box& box) const;

    const unsigned char* plane_ = nullptr;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    ZELK_DeskewInfo* result_ = nullptr;
    Rank* rank_ = nullptr;
    Trace state_ = Trace::undecided;
    std::int32_t region_[4] = {};
    std::uint32_t start_[4] = {};
    std::uint32_t offset_[4] = {};
    std::int32_t* profile_ = nullptr;
    ZELK_CalculateDeskewInfoOption option_;
};

}  // namespace zelk
