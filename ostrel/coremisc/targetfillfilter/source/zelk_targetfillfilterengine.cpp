/*
 * Checks the arguments in a fixed order, each refusal with its own report line, then keeps target
 * and fill and starts the ring that supplies the pixels outside the image.
 */
#include "zelk_targetfillfilterengine.h"

#include "zelk_report.h"

namespace zelk {

bool ZELK_TargetFillFilterEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                           ZELK_DstBuffer* dst, const ZELK_KernelAttr* window,
                                           unsigned char target, unsigned char fill)
{
    const Sites& s = sites_;
    if (!open(header, src, dst, s.method, s.file, s.version_line, s.input_line))
        return false;
    // The null test must come first, since is_valid() is called through the pointer.
    if (window == nullptr || !window->is_valid()) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT, {s.method, s.file, s.window_line});
        return false;
    }
    // A valid 1 x 5 window is refused here; 2 x 2 is the smallest that passes.
    if (window->width == 1 || window->height == 1) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT, {s.method, s.file, s.thin_line});
        return false;
    }
    target_ = target;
    fill_ = fill;
    if (outside_ == Outside::edge)
        return start_edge_ring(header, dst, *window);
    return start_constant_ring(header, dst, *window, fill);
}

}  // namespace zelk
