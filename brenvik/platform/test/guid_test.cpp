#include "guid.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Guid, ConstantParsesIntoItsFields)
{
    constexpr GUID g = guid_of("{58CE8329-06EA-407b-BBEB-6526017BABE8}");
    EXPECT_EQ(g.Data1, 0x58CE8329u);
    EXPECT_EQ(g.Data2, 0x06EA);
    EXPECT_EQ(g.Data3, 0x407B);
    const BYTE tail[8] = {0xBB, 0xEB, 0x65, 0x26, 0x01, 0x7B, 0xAB, 0xE8};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(g.Data4[i], tail[i]) << "byte " << i;
}

TEST(Guid, ComparesEveryByte)
{
    constexpr GUID a = guid_of("{6BDD1FC6-810F-11D0-BEC7-08002BE2092F}");
    EXPECT_TRUE(a == guid_of("{6bdd1fc6-810f-11d0-bec7-08002be2092f}"));
    for (int byte = 0; byte < 16; ++byte) {
        GUID b = a;
        auto* raw = reinterpret_cast<BYTE*>(&b);
        raw[byte] ^= 1;
        EXPECT_FALSE(IsEqualGUID(a, b)) << "byte " << byte;
    }
}

TEST(Guid, TextRoundTripsInUpperCase)
{
    GUID g{};
    ASSERT_EQ(CLSIDFromString(u"{25fa8fbf-cb67-49da-9ef7-32f68ddc4a42}", &g), NOERROR);
    EXPECT_EQ(g, guid_of("{25FA8FBF-CB67-49DA-9EF7-32F68DDC4A42}"));
    OLECHAR text[39];
    ASSERT_EQ(StringFromGUID2(g, text, 39), 39);
    EXPECT_EQ(std::u16string(text), u"{25FA8FBF-CB67-49DA-9EF7-32F68DDC4A42}");
    EXPECT_EQ(StringFromGUID2(g, text, 38), 0);
}

class MalformedGuid : public ::testing::TestWithParam<const char16_t*> {};

TEST_P(MalformedGuid, IsRefused)
{
    GUID g = guid_of("{00000001-0000-0000-C000-000000000046}");
    const GUID before = g;
    EXPECT_EQ(CLSIDFromString(GetParam(), &g), CO_E_CLASSSTRING);
    EXPECT_EQ(g, before);
}

INSTANTIATE_TEST_SUITE_P(Texts, MalformedGuid,
                         ::testing::Values(u"", u"58CE8329-06EA-407b-BBEB-6526017BABE8",
                                           u"{58CE8329-06EA-407b-BBEB-6526017BABE8",
                                           u"{58CE8329-06EA-407b-BBEB-6526017BABE8}x",
                                           u"{58CE8329x06EA-407b-BBEB-6526017BABE8}",
                                           u"{58CE8329-06EA-407b-BBEB-6526017BABEg}",
                                           u"{58CE832-906EA-407b-BBEB-6526017BABE8}"));

TEST(Guid, NullTextIsRefused)
{
    GUID g{};
    EXPECT_EQ(CLSIDFromString(nullptr, &g), CO_E_CLASSSTRING);
    EXPECT_EQ(CLSIDFromString(u"{58CE8329-06EA-407b-BBEB-6526017BABE8}", nullptr), E_INVALIDARG);
}

}  // namespace
