// The engine and the option record of the background level estimate
// (zelk_extractbackgroundbyedgearea.h).
#pragma once

#include <cstdint>

#include "zelk_analyzeengine.h"

namespace zelk {

// Pixel values for 75 dpi; other resolutions scale the band width by max(dpi, 50) / 75.
class ZELK_ExtractBackgroundByEdgeAreaOption {
public:
    explicit ZELK_ExtractBackgroundByEdgeAreaOption(std::uint32_t dpi_);
    ZELK_ExtractBackgroundByEdgeAreaOption(const ZELK_ExtractBackgroundByEdgeAreaOption&) = default;
    ZELK_ExtractBackgroundByEdgeAreaOption&
    operator=(const ZELK_ExtractBackgroundByEdgeAreaOption&) = default;
    virtual ~ZELK_ExtractBackgroundByEdgeAreaOption() = default;

    std::uint32_t dpi;
    std::uint32_t band_width = 4;  // pixels
    double ratio = 0.05;           // share of a band's pixels the histogram walk must reach
    std::uint32_t tolerance = 5;   // how far a band level may lie from the middle levels
    std::uint32_t limit = 60;      // band levels above it are ignored; the result without any
};

class ZELK_ExtractBackgroundByEdgeAreaEngine : public ZELK_AnalyzeEngine {
public:
    explicit ZELK_ExtractBackgroundByEdgeAreaEngine(ZELK_Manager* manager)
        : ZELK_AnalyzeEngine(manager), option_(75)
    {
    }

    // One line per step; after the last one the level is written.
    bool execute() override;
    using ZELK_AnalyzeEngine::initiate;
    virtual bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, unsigned int* level,
                          const ZELK_ExtractBackgroundByEdgeAreaOption* option);

    // The combination of four band levels (top, right, bottom, left) into the result.
    static unsigned int combine(const unsigned int (&levels)[4],
                                const ZELK_ExtractBackgroundByEdgeAreaOption& option);

private:
    enum Band { TOP, RIGHT, BOTTOM, LEFT };

    // 256 minus the bins walked until the band's goal is reached.
    unsigned int band_level(Band band) const;
    void count_line(const unsigned char* line);

    unsigned int* level_ = nullptr;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    std::uint32_t lines_ = 0;
    ZELK_ExtractBackgroundByEdgeAreaOption option_;
    std::uint32_t histograms_[4][256] = {};
};

}  // namespace zelk
