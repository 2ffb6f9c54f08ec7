// Test support: a memory manager that counts, and fails on request.
//
//   zelk_test::AllocationLedger ledger;          // lives outside the manager, so it can be read
//   ledger.fail_at(3);                           // after the manager is gone
//   {
//       zelk_test::CountingManager<Workflow> manager(ledger);   // or any ZELK_ManagerImpl with
//       ...                                                     // ZELK_CountingMemoryManager
//   }
//   EXPECT_EQ(ledger.live_count(), 0u);
//
// AllocationLedger
//   live_count(), live_bytes()   allocations (and their bytes) not yet given back
//   peak_bytes()                 the largest live_bytes() seen since construction or restart()
//   allocation_count()           allocation requests so far, failed ones included
//   failed_count()               requests refused on purpose
//   fail_at(n)                   refuse the n-th request (counted from 1 since construction or
//                                restart()); 0 refuses none
//   fail_from(n)                 refuse the n-th request and every later one; 0 refuses none
//   restart()                    request numbering, peak and the plan start again (the live
//                                counts stay: they describe memory still held)
//
// ZELK_CountingMemoryManager(ledger) records into the ledger; a zero-byte request gets memory of
// its own. Giving back memory the ledger did not hand out, or giving it back twice, is caught by
// the sanitizers (the manager frees the block it was given).
#pragma once

#include <cstddef>
#include <cstdint>

#include "zelk_firsterrorhandler.h"
#include "zelk_managerimpl.h"
#include "zelk_memorymanager.h"

namespace zelk_test {

class AllocationLedger {
public:
    std::size_t live_count() const { return live_count_; }
    std::size_t live_bytes() const { return live_bytes_; }
    std::size_t peak_bytes() const { return peak_bytes_; }
    std::size_t allocation_count() const { return allocation_count_; }
    std::size_t failed_count() const { return failed_count_; }

    void fail_at(std::size_t n)
    {
        fail_at_ = n;
        fail_from_ = 0;
    }
    void fail_from(std::size_t n)
    {
        fail_from_ = n;
        fail_at_ = 0;
    }
    void restart();

    // Called by the memory manager: true when this request is to be refused.
    bool next_request_fails();
    void allocated(std::size_t bytes);
    void deallocated(std::size_t bytes);

private:
    std::size_t live_count_ = 0;
    std::size_t live_bytes_ = 0;
    std::size_t peak_bytes_ = 0;
    std::size_t allocation_count_ = 0;
    std::size_t failed_count_ = 0;
    std::size_t fail_at_ = 0;
    std::size_t fail_from_ = 0;
};

class ZELK_CountingMemoryManager : public zelk::ZELK_MemoryManager {
public:
    explicit ZELK_CountingMemoryManager(AllocationLedger& ledger) : ledger_(&ledger) {}

    void* allocate(std::size_t bytes) override;
    void deallocate(void* pointer) override;

    AllocationLedger& ledger() const { return *ledger_; }

private:
    AllocationLedger* ledger_;
};

// A per-call manager over counted memory; construct it with the ledger.
template <class Workflow>
using CountingManager =
    zelk::ZELK_ManagerImpl<ZELK_CountingMemoryManager, zelk::ZELK_FirstErrorHandler, Workflow>;

}  // namespace zelk_test
