// A test fixture that starts and ends every test with a clean platform state.
#pragma once

#include "platform_test.h"

#include <gtest/gtest.h>

#include <string>

class PlatformFixture : public ::testing::Test {
protected:
    void SetUp() override { platform_test::reset(); }
    void TearDown() override { platform_test::reset(); }
};

// UTF-16 text as UTF-8, for readable failure messages.
std::string utf8(const std::u16string& text);
