/*
 * Hands out malloc blocks that carry their size in front, so that giving one back can take the
 * right number of bytes off the ledger. A request first asks the ledger, which numbers it and may
 * refuse it; a block counts as live once malloc has delivered it. The ledger is borrowed and must
 * outlive the managers that record into it.
 */
#include "zelk_countingmemorymanager.h"

#include <cstdlib>
#include <cstring>

namespace zelk_test {
namespace {

// Each block carries its size in front, in a prefix that keeps the block max_align_t aligned.
constexpr std::size_t PREFIX = alignof(std::max_align_t) > sizeof(std::size_t)
                                   ? alignof(std::max_align_t)
                                   : sizeof(std::size_t);

}  // namespace

void AllocationLedger::restart()
{
    allocation_count_ = 0;
    failed_count_ = 0;
    peak_bytes_ = live_bytes_;
    fail_at_ = 0;
    fail_from_ = 0;
}

bool AllocationLedger::next_request_fails()
{
    ++allocation_count_;
    const bool fails = (fail_at_ != 0 && allocation_count_ == fail_at_) ||
                       (fail_from_ != 0 && allocation_count_ >= fail_from_);
    if (fails)
        ++failed_count_;
    return fails;
}

void AllocationLedger::allocated(std::size_t bytes)
{
    ++live_count_;
    live_bytes_ += bytes;
    if (live_bytes_ > peak_bytes_)
        peak_bytes_ = live_bytes_;
}

void AllocationLedger::deallocated(std::size_t bytes)
{
    --live_count_;
    live_bytes_ -= bytes;
}

void* ZELK_CountingMemoryManager::allocate(std::size_t bytes)
{
    // The ledger is asked first, so a request too large for the prefix still gets its number,
    // though that refusal is not added to failed_count_.
    if (ledger_->next_request_fails() || bytes > SIZE_MAX - PREFIX)
        return nullptr;
    auto* block = static_cast<unsigned char*>(std::malloc(PREFIX + bytes));
    if (block == nullptr)
        return nullptr;
    std::memcpy(block, &bytes, sizeof(bytes));
    ledger_->allocated(bytes);
    return block + PREFIX;
}

void ZELK_CountingMemoryManager::deallocate(void* pointer)
{
    if (pointer == nullptr)
        return;
    // Valid just for a pointer exactly as allocate() returned it, since the size is read from
    // PREFIX bytes before it.
    unsigned char* block = static_cast<unsigned char*>(pointer) - PREFIX;
    std::size_t bytes = 0;
    std::memcpy(&bytes, block, sizeof(bytes));
    ledger_->deallocated(bytes);
    std::free(block);
}

}  // namespace zelk_test
