// ZELK_KernelAttr: the shape of a neighbourhood window or filter kernel: width x height cells
// with the anchor (the cell that lies on the pixel being computed) at column anchor_x, row
// anchor_y, counted from the top left. It is the window of the ring buffers and the second base
// of the filter kernels.
#pragma once

#include <cstdint>

namespace zelk {

class ZELK_KernelAttr {
public:
    ZELK_KernelAttr() = default;
    ZELK_KernelAttr(std::uint32_t width_, std::uint32_t height_, std::uint32_t anchor_x_,
                    std::uint32_t anchor_y_)
        : width(width_), height(height_), anchor_x(anchor_x_), anchor_y(anchor_y_)
    {
    }
    ZELK_KernelAttr(const ZELK_KernelAttr&) = default;
    virtual ~ZELK_KernelAttr() = default;

    ZELK_KernelAttr& operator=(const ZELK_KernelAttr& other)
    {
        if (&other != this) {
            width = other.width;
            height = other.height;
            anchor_x = other.anchor_x;
            anchor_y = other.anchor_y;
        }
        return *this;
    }

    // A non-empty window with its anchor inside.
    bool is_valid() const
    {
        return width != 0 && height != 0 && anchor_x < width && anchor_y < height;
    }

    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t anchor_x = 0;
    std::uint32_t anchor_y = 0;
};

}  // namespace zelk
