// Shared set-up of the engine tests: the library's manager over counted memory, a report check,
// and the real buffer behind an engine's output.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "zelk_bufferoutputengine.h"
#include "zelk_dstbufferproxy.h"
#include "zelk_expectreport.h"
#include "zelk_srcbuffer.h"
#include "zelk_stblockdstbuffer.h"
#include "zelk_testengines.h"

namespace zelk_engine_test {

using namespace zelk;
using zelk_test::BlockManager;

using zelk_test::expect_report;

// The block buffer an engine writes.
inline ZELK_STBlockDstBuffer* output_of(ZELK_Engine* engine)
{
    auto* proxy = static_cast<ZELK_DstBufferProxy*>(
        static_cast<ZELK_BufferOutputEngine*>(engine)->dst_buffer());
    return static_cast<ZELK_STBlockDstBuffer*>(proxy->real());
}

class EngineTest : public testing::Test {
protected:
    void TearDown() override
    {
        manager_.reset();
        EXPECT_EQ(ledger.live_count(), 0u) << "memory left behind";
    }
    BlockManager& manager() { return *manager_; }
    std::size_t registered() { return manager().relation()->table().engine_count(); }

    zelk_test::AllocationLedger ledger;

private:
    std::unique_ptr<BlockManager> manager_ = std::make_unique<BlockManager>(ledger);
};

}  // namespace zelk_engine_test
