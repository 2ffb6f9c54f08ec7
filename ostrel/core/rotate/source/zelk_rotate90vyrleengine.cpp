/*
 * Turns a vy_rle image by 90, 180 or 270 degrees on its runs alone, in two phases driven by
 * execute(). initiate() settles the angle and the output size and creates the run buffer and the
 * edge list, which terminate() destroys. The first execute() moves all input runs into the edge
 * list, one vector per output line; that call and each later one then writes one line from its
 * vector. Nothing can go out before the last input line is read, since in a quarter turn that line
 * may add a pixel to any output line.
 */
#include "zelk_rotate90vyrleengine.h"

#include <algorithm>
#include <cstring>

#include "zelk_angle.h"
#include "zelk_dstbuffer.h"
#include "zelk_edgelist.h"
#include "zelk_header.h"
#include "zelk_memory.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"
#include "zelk_vyrlebuffer.h"
#include "zelk_vyrleputline.h"
#include "zelk_vyrlerun.h"

namespace zelk {

bool ZELK_Rotate90VYRLEEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                        ZELK_DstBuffer* dst, int angle)
{
    const char* method = "ZELK_Rotate90VYRLEEngine::initiate()";
    const char* file = "zelk_rotate90vyrleengine";
    if (!check_version(manager(), {method, file, 94}))
        return false;
    if (!ZELK_ProcessEngine::initiate(header, src, dst))
        return false;
    if (header->bits_per_sample != 1 || header->channels != 1 ||
        header->encode_type() != ZELK_EncodeType_vy_rle::instance()) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {method, file, 103});
        return false;
    }
    // Folds the angle into one turn, so -90 is handled as 270 and 450 as 90; a whole turn matches
    // none of the cases below and is refused.
    angle_ = ZELK_Angle<int, double>(angle).normalized().value();
    in_width_ = header->width;
    in_height_ = header->height;
    if (angle_ == 90 || angle_ == 270) {
        output_header().width = in_height_;
        output_header().height = in_width_;
    } else if (angle_ != 180) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT, {method, file, 120});
        return false;
    }
    out_height_ = output_header().height;
    std::uint32_t block = 0;
    if (!vyrle_line_bytes_checked(output_header().width, block)) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {method, file, 103});
        return false;
    }
    runs_ = create_vyrle_buffer(manager(), src, header);
    if (runs_ == nullptr)
        return false;
    edges_ = create_initiated<ZELK_EdgeList>(manager(), out_height_);
    if (edges_ == nullptr)
        return false;
    return dst->block_bytes(block);
}

bool ZELK_Rotate90VYRLEEngine::terminate()
{
    // Both destroy() calls run before their results are joined, so a failure of the first does not
    // keep the second or the base from ending.
    const bool runs_ended = runs_ == nullptr || runs_->destroy();
    const bool edges_ended = edges_ == nullptr || edges_->destroy();
    runs_ = nullptr;
    edges_ = nullptr;
    const bool ended = ZELK_ProcessEngine::terminate();
    return runs_ended && edges_ended && ended;
}

bool ZELK_Rotate90VYRLEEngine::build_edges()
{
    const std::uint32_t last_column = in_width_ - 1;
    for (std::uint32_t i = 0; i < in_height_; ++i) {
        ZELK_VYRLERunArray line = runs_->get_line(i);
        unsigned int s = 0;
        unsigned int e = 0;
        while (line.get_next_run(s, e)) {
            if (s > last_column)
                continue;
            // The pixel loop below ends only at x == e, so s must not pass e; the skip above keeps
            // that true after the cut.
            e = std::min<unsigned int>(e, last_column);
            if (angle_ == 180) {
                if (!edges_->at(in_height_ - 1 - i).add_run(s, e))
                    return false;
                continue;
            }
            for (std::uint32_t x = s;; ++x) {
                // Input lines come in rising order, so each vector receives its positions rising
                // too.
                const std::uint32_t vector = angle_ == 90 ? x : last_column - x;
                if (!edges_->at(vector).add(i))
                    return false;
                if (x == e)
                    break;
            }
        }
    }
    for (std::uint32_t n = 0; n < out_height_; ++n) {
        ZELK_EdgeList::ZELK_EdgeVector& vector = edges_->at(n);
        if (!vector.close())
            return false;
        // 270 needs no mirror, as position i is already the output column; for 90 with three input
        // lines, position 0 becomes 2.
        if (angle_ == 90)
            vector.mirror(in_height_ - 1);
        else if (angle_ == 180)
            vector.mirror(last_column);
    }
    return true;
}

bool ZELK_Rotate90VYRLEEngine::write_line(std::uint32_t n)
{
    static constexpr ZELK_ReportSite site{"ZELK_Rotate90VYRLEEngine::execute()",
                                          "zelk_rotate90vyrleengine", 190};
    const ZELK_EdgeList::ZELK_EdgeVector& vector = edges_->at(n);
    std::uint32_t cursor = 0;
    return vyrle_detail::put_line<ZELK_VYRLERun>(
        dst_buffer(), vector.pairs(), cursor, site,
        [&vector](std::uint32_t i, unsigned char* memory) {
            const ZELK_VYRLERun record(vector.start(i), vector.end(i));
            std::memcpy(memory, &record, ZELK_VYRLERun::RECORD_BYTES);
        });
}

bool ZELK_Rotate90VYRLEEngine::execute()
{
    if (!built_) {
        // Set before the build, so the run buffer is read once even if the build fails.
        built_ = true;
        if (!build_edges())
            return false;
    }
    if (written_ >= out_height_)
        return false;
    return write_line(written_++);
}

}  // namespace zelk
