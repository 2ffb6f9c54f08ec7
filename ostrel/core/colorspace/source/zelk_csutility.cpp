/*
 * Owns the storage behind a conversion plan: both public allocators size their request in 64 bits
 * and pass it to one private allocate, which frees the old block, asks the manager for a new one
 * and records its size.
 */
#include "zelk_csutility.h"

#include "zelk_bytecount.h"
#include "zelk_manager.h"
#include "zelk_status.h"

namespace zelk {

ZELK_CsUtility::~ZELK_CsUtility()
{
    if (table != nullptr)
        manager()->deallocate(table);
    if (grid != nullptr)
        manager()->deallocate(grid);
}

void* ZELK_CsUtility::allocate(void*& slot, std::uint32_t& bytes_out, std::uint64_t bytes)
{
    if (slot != nullptr)
        manager()->deallocate(slot);
    slot = nullptr;
    bytes_out = 0;
    // The size is recorded in 32 bits, so a larger request is reported and refused; by then the
    // old block is already gone and its byte count is 0.
    if (!fits_32(bytes) || bytes != static_cast<std::size_t>(bytes)) {
        manager()->report(ZELK_Status::ERROR_MEMORY, "ZELK_ManagerImpl::allocate()",
                          "zelk_managerimpl", 62);
        return nullptr;
    }
    slot = manager()->allocate(static_cast<std::size_t>(bytes));
    if (slot != nullptr)
        bytes_out = static_cast<std::uint32_t>(bytes);
    return slot;
}

void* ZELK_CsUtility::allocate_table(std::uint32_t entries, std::uint32_t channels,
                                     std::uint32_t sample_bytes)
{
    void* data = allocate(table, table_bytes, std::uint64_t{entries} * channels * sample_bytes);
    // A failed request leaves a count of 0, matching the null pointer.
    table_entries = data != nullptr ? entries : 0;
    return data;
}

void* ZELK_CsUtility::allocate_grid(std::uint64_t nodes, std::uint32_t channels,
                                    std::uint32_t sample_bytes)
{
    void* data = allocate(grid, grid_bytes, nodes * channels * sample_bytes);
    grid_nodes = data != nullptr ? static_cast<std::uint32_t>(nodes) : 0;
    return data;
}

}  // namespace zelk
