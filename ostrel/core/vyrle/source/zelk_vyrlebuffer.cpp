#include "zelk_vyrlebuffer.h"

#include <cstring>

#include "zelk_bytecount.h"
#include "zelk_manager.h"
#include "zelk_memory.h"
#include "zelk_report.h"
#include "zelk_status.h"
#include "zelk_vyrlerun.h"

namespace zelk {

namespace {
constexpr const char* REGIST_TEXT = "ZELK_VYRLEBuffer::regist_runarray()";
constexpr const char* REGIST_FILE = "zelk_vyrlebuffer";
}  // namespace

ZELK_VYRLEBuffer::ZELK_VYRLEBuffer(ZELK_Manager* manager)
    : ZELK_VYRLEBufferBase(manager), runs_(manager), line_ends_(manager)
{
}

bool ZELK_VYRLEBuffer::regist_runarray()
{
    // Whole 32-bit words per block.
    const std::uint64_t rounded = (std::uint64_t{src()->block_bytes()} + 3) & ~std::uint64_t{3};
    if (!fits_32(rounded) || !src()->block_bytes(static_cast<std::uint32_t>(rounded))) {
        return false;
    }
    auto* memory =
        static_cast<unsigned char*>(manager()->allocate(static_cast<std::size_t>(rounded)));
    if (memory == nullptr) {
        return false;
    }
    set_block_memory(memory);
    if (!line_ends_.reserve(height())) {
        return false;
    }
    bool done = line_ends_.size() >= height();
    while (!done) {
        std::uint32_t count = 0;
        if (!src()->get(memory, &count) || count % ZELK_VYRLERun::RECORD_BYTES != 0) {
            report(manager(), ZELK_Status::ERROR_DATA, {REGIST_TEXT, REGIST_FILE, 166});
            return false;
        }
        if (!src()->release() || !scan_block(memory, count / ZELK_VYRLERun::RECORD_BYTES, done)) {
            return false;
        }
    }
    return release_source();
}

// Appends the runs of one block; done when height lines are registered.
bool ZELK_VYRLEBuffer::scan_block(const unsigned char* block, std::uint32_t records, bool& done)
{
    for (std::uint32_t k = 0; k < records && !done; ++k) {
        ZELK_VYRLERun run;
        std::memcpy(&run, block + std::size_t{k} * ZELK_VYRLERun::RECORD_BYTES,
                    ZELK_VYRLERun::RECORD_BYTES);
        if (run.is_line_end()) {
            if (!line_ends_.push_back(static_cast<std::uint32_t>(runs_.size()))) {
                return false;
            }
            done = line_ends_.size() >= height();
            continue;
        }
        // Every run lies in the image and starts after the end of the line's previous run, so
        // that every reader of the buffer sees ascending runs that do not overlap.
        const std::uint32_t line_begin = line_ends_.size() == 0 ? 0 : line_ends_.back();
        const bool follows = runs_.size() == line_begin || run.start > runs_.back().second;
        if (run.start > width() || run.end > width() || run.start > run.end || !follows) {
            // Told apart by where the line ends: in this block, or in a later one.
            bool ends_here = false;
            for (std::uint32_t later = k + 1; later < records && !ends_here; ++later) {
                ZELK_VYRLERun next;
                std::memcpy(&next, block + std::size_t{later} * ZELK_VYRLERun::RECORD_BYTES,
                            ZELK_VYRLERun::RECORD_BYTES);
                ends_here = next.is_line_end();
            }
            report(manager(), ZELK_Status::ERROR_DATA,
                   {REGIST_TEXT, REGIST_FILE, ends_here ? 197 : 183});
            return false;
        }
        if (!runs_.push_back({run.start, run.end})) {
            return false;
        }
    }
    return true;
}

ZELK_VYRLERunArray ZELK_VYRLEBuffer::line(std::uint32_t i, bool cursor_at_end)
{
    if (!registered_) {
        registered_ = true;
        registration_ok_ = regist_runarray();
    }
    if (!registration_ok_ || i >= line_ends_.size()) {
        return ZELK_VYRLERunArray(manager());
    }
    const std::uint32_t begin = i == 0 ? 0 : line_ends_[i - 1];
    const std::uint32_t count = line_ends_[i] - begin;
    return ZELK_VYRLERunArray(manager(), runs_.data() + begin, count, cursor_at_end ? count : 0);
}

ZELK_VYRLERunArray ZELK_VYRLEBuffer::get_line(std::uint32_t i)
{
    return line(i, false);
}

ZELK_VYRLERunArray ZELK_VYRLEBuffer::get_line_end(std::uint32_t i)
{
    return line(i, true);
}

ZELK_VYRLEBuffer* create_vyrle_buffer(ZELK_Manager* manager, ZELK_SrcBuffer* src,
                                      const ZELK_Header* header)
{
    return create_initiated<ZELK_VYRLEBuffer>(manager, src, header);
}

}  // namespace zelk
