// ZELK_Crop: cuts the rectangle (x, y, width, height) out of an image; a rectangle that runs
// past the right or bottom edge is cut there. Raw images go through two streaming passes, the
// lines first (ZELK_CropHeight) and then the columns of each line (ZELK_CropWidth), each of
// which returns its input when it has nothing to cut. vy_rle images go to ZELK_CropVYRLE.
#pragma once

#include <cstdint>

#include "zelk_enginecreator.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_Engine;

class ZELK_Crop : public ZELK_EngineCreator, public ZELK_Utility {
public:
    explicit ZELK_Crop(ZELK_Manager* manager) : ZELK_Utility(manager) {}
    virtual ZELK_Engine* engine(ZELK_Engine* input, std::uint32_t x, std::uint32_t y,
                                std::uint32_t width, std::uint32_t height);
};

// The run-length crop: x 0, y 0 with a size of at least the input's returns the input.
class ZELK_CropVYRLE : public ZELK_EngineCreator, public ZELK_Utility {
public:
    explicit ZELK_CropVYRLE(ZELK_Manager* manager) : ZELK_Utility(manager) {}
    virtual ZELK_Engine* engine(ZELK_Engine* input, std::uint32_t x, std::uint32_t y,
                                std::uint32_t width, std::uint32_t height);
};

// The line pass: top 0 with a height of at least the input's returns the input.
class ZELK_CropHeight : public ZELK_EngineCreator, public ZELK_Utility {
public:
    explicit ZELK_CropHeight(ZELK_Manager* manager) : ZELK_Utility(manager) {}
    virtual ZELK_Engine* engine(ZELK_Engine* input, std::uint32_t top, std::uint32_t height);
};

// The column pass: left 0 with a width of at least the input's returns the input; 1-bit images
// go to ZELK_CropWidth1BitBS when the left edge's bit offset is a whole byte, else to
// ZELK_CropWidth1BitIS; deeper samples to ZELK_CropWidth8xNBits.
class ZELK_CropWidth : public ZELK_EngineCreator, public ZELK_Utility {
public:
    explicit ZELK_CropWidth(ZELK_Manager* manager) : ZELK_Utility(manager) {}
    virtual ZELK_Engine* engine(ZELK_Engine* input, std::uint32_t left, std::uint32_t width);
};

class ZELK_CropWidth8xNBits : public ZELK_CropWidth {
public:
    using ZELK_CropWidth::ZELK_CropWidth;
    ZELK_Engine* engine(ZELK_Engine* input, std::uint32_t left, std::uint32_t width) override;
};

class ZELK_CropWidth1BitBS : public ZELK_CropWidth {
public:
    using ZELK_CropWidth::ZELK_CropWidth;
    ZELK_Engine* engine(ZELK_Engine* input, std::uint32_t left, std::uint32_t width) override;
};

class ZELK_CropWidth1BitIS : public ZELK_CropWidth {
public:
    using ZELK_CropWidth::ZELK_CropWidth;
    ZELK_Engine* engine(ZELK_Engine* input, std::uint32_t left, std::uint32_t width) override;
};

}  // namespace zelk
