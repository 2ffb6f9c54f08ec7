// Test support for pipelines over caller memory: a fixture with the library's manager over
// counted memory that checks at the end that nothing was left behind, and deterministic bytes.
//
//   class MyTest : public zelk_test::PipelineTest {};
//   TEST_F(MyTest, ...) { ZELK_Header h(m()); ... expect_report(status(), ...); }
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "zelk_testengines.h"

namespace zelk_test {

// n bytes that differ from byte to byte and from seed to seed.
inline std::vector<unsigned char> noise(std::size_t n, std::uint32_t seed)
{
    std::vector<unsigned char> out(n);
    std::uint32_t x = seed * 2654435761u + 12345u;
    for (auto& b : out) {
        x = x * 1103515245u + 12345u;
        b = static_cast<unsigned char>(x >> 23);
    }
    return out;
}

class PipelineTest : public testing::Test {
protected:
    void TearDown() override
    {
        manager_.reset();
        EXPECT_EQ(ledger.live_count(), 0u) << "memory left behind";
    }
    BlockManager& manager() { return *manager_; }
    zelk::ZELK_Manager* m() { return manager_.get(); }
    const zelk::ZELK_Status& status() { return manager_->status(); }

    AllocationLedger ledger;

private:
    std::unique_ptr<BlockManager> manager_ = std::make_unique<BlockManager>(ledger);
};

}  // namespace zelk_test
