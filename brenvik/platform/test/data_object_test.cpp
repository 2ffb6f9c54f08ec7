#include "data_object.h"
#include "platform_doubles.h"
#include "platform_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using DataTransfer = PlatformFixture;

TEST_F(DataTransfer, GlobalBlocksKeepTheirSizeAndBytes)
{
    HGLOBAL block = GlobalAlloc(GHND, 5);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 5u);
    auto* bytes = static_cast<BYTE*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(bytes[i], 0) << "zeroed byte " << i;
    GlobalUnlock(block);
    EXPECT_EQ(platform_test::live_global_blocks(), 1);
    EXPECT_EQ(GlobalFree(block), nullptr);
    EXPECT_EQ(platform_test::live_global_blocks(), 0);
    EXPECT_EQ(GlobalLock(block), nullptr) << "a freed block is no block";
    EXPECT_EQ(GlobalSize(block), 0u);
    EXPECT_EQ(GlobalFree(block), block);
}

TEST_F(DataTransfer, ClipboardFormatsAreNumberedByName)
{
    UINT names = RegisterClipboardFormatW(u"WIAItemNames");
    EXPECT_GE(names, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormatW(u"wiaitemnames"), names);
    EXPECT_NE(RegisterClipboardFormatW(u"Other Format"), names);
    EXPECT_EQ(RegisterClipboardFormatW(u""), 0u);
    EXPECT_EQ(RegisterClipboardFormatW(nullptr), 0u);
}

TEST_F(DataTransfer, DataObjectHandsOutACopyInGlobalMemory)
{
    platform_test::TestDataObject* data = platform_test::TestDataObject::create();
    data->offer(u"Bytes", {1, 2, 3});
    FORMATETC format{static_cast<CLIPFORMAT>(RegisterClipboardFormatW(u"bytes")), nullptr,
                     DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    ASSERT_EQ(data->GetData(&format, &medium), S_OK);
    EXPECT_EQ(medium.tymed, TYMED_HGLOBAL);
    ASSERT_EQ(GlobalSize(medium.hGlobal), 3u);
    EXPECT_EQ(std::memcmp(GlobalLock(medium.hGlobal), "\1\2\3", 3), 0);
    ReleaseStgMedium(&medium);
    EXPECT_EQ(medium.hGlobal, nullptr);
    EXPECT_EQ(platform_test::live_global_blocks(), 0);
    EXPECT_EQ(data->QueryGetData(&format), S_OK);
    format.cfFormat = static_cast<CLIPFORMAT>(RegisterClipboardFormatW(u"missing"));
    EXPECT_EQ(data->GetData(&format, &medium), DV_E_FORMATETC);
    data->fail_get_data(E_OUTOFMEMORY);
    EXPECT_EQ(data->GetData(&format, &medium), E_OUTOFMEMORY);
    EXPECT_EQ(data->requests().size(), 3u);
    void* item = reinterpret_cast<void*>(1);
    EXPECT_EQ(data->QueryInterface(IID_IWiaItem, &item), E_NOINTERFACE);
    EXPECT_EQ(item, nullptr);
    EXPECT_EQ(data->Release(), 0u);
}

TEST_F(DataTransfer, DeviceManagerCreatesConfiguredDevices)
{
    auto* manager = platform_test::TestWiaDeviceManager::create();
    auto* root = platform_test::TestWiaItem::create(WiaItemTypeRoot);
    manager->add_device(u"dev", root);
    platform_test::install_wia_device_manager(manager);
    IWiaDevMgr* created = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_WiaDevMgr, nullptr, CLSCTX_LOCAL_SERVER, IID_IWiaDevMgr,
                               reinterpret_cast<void**>(&created)),
              S_OK);
    EXPECT_EQ(created, manager);
    BSTR id = SysAllocString(u"dev");
    IWiaItem* item = nullptr;
    EXPECT_EQ(created->CreateDevice(id, &item), S_OK);
    EXPECT_EQ(item, root);
    LONG type = 0;
    EXPECT_EQ(item->GetItemType(&type), S_OK);
    EXPECT_EQ(type, WiaItemTypeRoot);
    item->Release();
    SysFreeString(id);
    id = SysAllocString(u"DEV");
    EXPECT_EQ(created->CreateDevice(id, &item), E_INVALIDARG) << "ids compare exactly";
    EXPECT_EQ(item, nullptr);
    SysFreeString(id);
    EXPECT_EQ(manager->requested(), (std::vector<std::u16string>{u"dev", u"DEV"}));
    created->Release();
    platform_test::install_wia_device_manager(manager, E_ACCESSDENIED);
    EXPECT_EQ(CoCreateInstance(CLSID_WiaDevMgr, nullptr, CLSCTX_LOCAL_SERVER, IID_IWiaDevMgr,
                               reinterpret_cast<void**>(&created)),
              E_ACCESSDENIED);
    platform_test::reset();
    EXPECT_EQ(manager->Release(), 0u);
    EXPECT_EQ(root->Release(), 0u);
}

}  // namespace
