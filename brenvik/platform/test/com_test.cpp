#include "debug_output.h"
#include "oleauto.h"
#include "platform_fixture.h"
#include "unknwn.h"

#include <gtest/gtest.h>

namespace {

constexpr CLSID clsid_fake = guid_of("{11111111-2222-3333-4444-555555555555}");
constexpr IID iid_other = guid_of("{66666666-2222-3333-4444-555555555555}");

// A class object that records the arguments of CreateInstance and answers a fixed result.
struct RecordingFactory final : IClassFactory {
    ULONG refs = 1;
    IUnknown* outer_seen = nullptr;
    IID iid_seen{};
    HRESULT answer = S_OK;
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override
    {
        outer_seen = outer;
        iid_seen = iid;
        *object = this;
        return answer;
    }
    HRESULT LockServer(BOOL) override { return S_OK; }
};

using ClassTable = PlatformFixture;

TEST_F(ClassTable, CreatesThroughTheRegisteredClassObject)
{
    RecordingFactory factory;
    platform_test::register_class_object(clsid_fake, &factory);
    EXPECT_EQ(factory.refs, 2u);
    auto* outer = reinterpret_cast<IUnknown*>(&factory);
    void* object = nullptr;
    factory.answer = S_FALSE;
    EXPECT_EQ(CoCreateInstance(clsid_fake, outer, CLSCTX_LOCAL_SERVER, iid_other, &object),
              S_FALSE);
    EXPECT_EQ(object, &factory);
    EXPECT_EQ(factory.outer_seen, outer);
    EXPECT_EQ(factory.iid_seen, iid_other);
    EXPECT_EQ(platform_test::last_create_context(), CLSCTX_LOCAL_SERVER);
    platform_test::reset();
    EXPECT_EQ(factory.refs, 1u);
}

TEST_F(ClassTable, UnknownClassIsNotRegistered)
{
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(clsid_fake, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(CoCreateInstance(clsid_fake, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, nullptr),
              E_POINTER);
}

TEST_F(ClassTable, UnregisterReleasesTheClassObject)
{
    RecordingFactory factory;
    platform_test::register_class_object(clsid_fake, &factory);
    platform_test::unregister_class_object(clsid_fake);
    EXPECT_EQ(factory.refs, 1u);
    void* object = nullptr;
    EXPECT_EQ(CoCreateInstance(clsid_fake, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown, &object),
              REGDB_E_CLASSNOTREG);
}

using Bstr = PlatformFixture;

TEST_F(Bstr, KeepsLengthAndTerminator)
{
    BSTR s = SysAllocString(u"ab:c");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(SysStringLen(s), 4u);
    EXPECT_EQ(std::u16string(s), u"ab:c");
    EXPECT_EQ(platform_test::live_bstrs(), 1);
    BSTR n = SysAllocStringLen(nullptr, 3);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(SysStringLen(n), 3u);
    EXPECT_EQ(n[0], 0);
    EXPECT_EQ(n[3], 0);
    SysFreeString(s);
    SysFreeString(n);
    SysFreeString(nullptr);
    EXPECT_EQ(platform_test::live_bstrs(), 0);
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
}

TEST_F(Bstr, InjectedFailuresComeFirst)
{
    platform_test::fail_next_bstr_allocations(1);
    EXPECT_EQ(SysAllocString(u"x"), nullptr);
    BSTR s = SysAllocString(u"x");
    EXPECT_NE(s, nullptr);
    SysFreeString(s);
}

using DebugOutput = PlatformFixture;

TEST_F(DebugOutput, KeepsEachStringInOrder)
{
    OutputDebugStringW(u"[UI] first\n");
    OutputDebugStringA("second");
    OutputDebugStringW(nullptr);
    ASSERT_EQ(platform_test::debug_output().size(), 3u);
    EXPECT_EQ(platform_test::debug_output()[1], u"second");
    EXPECT_EQ(platform_test::debug_text(), "[UI] first\nsecond");
    platform_test::clear_debug_output();
    EXPECT_TRUE(platform_test::debug_output().empty());
}

}  // namespace
