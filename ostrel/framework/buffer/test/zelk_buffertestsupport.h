// Shared set-up of the buffer tests: a manager over counted memory, block buffers with their
// proxies, and a check of the recorded report.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "zelk_blockworkflow.h"
#include "zelk_countingmemorymanager.h"
#include "zelk_dstbufferproxy.h"
#include "zelk_expectreport.h"
#include "zelk_memory.h"
#include "zelk_srcbufferimpl.h"
#include "zelk_stblockdstbuffer.h"

namespace zelk_buffer_test {

using namespace zelk;
using Manager = zelk_test::CountingManager<ZELK_BlockWorkflow>;

using zelk_test::expect_report;

class BufferTest : public testing::Test {
protected:
    void TearDown() override
    {
        manager_.reset();
        EXPECT_EQ(ledger.live_count(), 0u) << "memory left behind";
    }

    Manager& manager() { return *manager_; }

    // A block buffer of capacity behind an attached proxy with writer block b; no writer is
    // registered, so the test writes through get and release itself.
    ZELK_DstBufferProxy* attached(std::uint32_t capacity, std::uint32_t b)
    {
        auto* proxy = create_initiated<ZELK_DstBufferProxy>(&manager());
        EXPECT_NE(proxy, nullptr);
        EXPECT_TRUE(proxy->block_bytes(b));
        auto* real = create_initiated<ZELK_STBlockDstBuffer>(&manager(), capacity);
        EXPECT_NE(real, nullptr);
        EXPECT_TRUE(proxy->attach(real));
        return proxy;
    }
    static ZELK_STBlockDstBuffer* real(ZELK_DstBufferProxy* proxy)
    {
        return static_cast<ZELK_STBlockDstBuffer*>(proxy->real());
    }
    // Writes n bytes of value (or the running position when value < 0) as one writer block.
    static bool write(ZELK_DstBuffer* dst, std::uint32_t n, int value = -1)
    {
        unsigned char* block = dst->get();
        if (block == nullptr)
            return false;
        const std::uint32_t at = static_cast<ZELK_DstBufferProxy*>(dst)->real()->written();
        for (std::uint32_t i = 0; i < n; ++i)
            block[i] = static_cast<unsigned char>(value >= 0 ? value : (at + i) & 0xFF);
        return dst->release(n);
    }

    zelk_test::AllocationLedger ledger;

private:
    std::unique_ptr<Manager> manager_ = std::make_unique<Manager>(ledger);
};

}  // namespace zelk_buffer_test
