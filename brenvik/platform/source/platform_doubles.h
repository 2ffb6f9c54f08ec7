// Test doubles of the platform's other servers: a data object, WIA items and the WIA device
// manager. Tests configure them and read what was asked of them; reference counts are plain
// and visible so that tests see every reference given back.
#pragma once

#include "data_object.h"
#include "wia.h"

#include <map>
#include <string>
#include <vector>

namespace platform_test {

// Shared reference counting of the doubles; objects start with one reference (the creator's).
class CountedObject {
public:
    ULONG references() const { return refs_; }

protected:
    virtual ~CountedObject() = default;
    ULONG add_reference() { return ++refs_; }
    ULONG drop_reference();
    // IUnknown answer for `iid` when it is IUnknown or `own`: the object's pointer, counted.
    HRESULT answer(REFIID iid, REFIID own, void* self, void** object);

private:
    ULONG refs_ = 1;
};

class TestWiaItem final : public IWiaItem, public CountedObject {
public:
    // An item of `type` whose GetItemType answers `result`.
    static TestWiaItem* create(LONG type, HRESULT result = S_OK);
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override { return add_reference(); }
    ULONG Release() override { return drop_reference(); }
    HRESULT GetItemType(LONG* type) override;

private:
    TestWiaItem(LONG type, HRESULT result) : type_(type), result_(result) {}
    LONG type_;
    HRESULT result_;
};

class TestDataObject final : public IDataObject, public CountedObject {
public:
    static TestDataObject* create();
    // Data offered in global memory for the registered format `name`.
    void offer(const std::u16string& name, std::vector<BYTE> bytes);
    // GetData answers this failure (after recording the request).
    void fail_get_data(HRESULT result) { get_data_result_ = result; }
    // QueryInterface for IWiaItem answers this item (null: E_NOINTERFACE).
    void answer_item(IWiaItem* item);
    // The requests of GetData so far.
    const std::vector<FORMATETC>& requests() const { return requests_; }

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override { return add_reference(); }
    ULONG Release() override { return drop_reference(); }
    HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT QueryGetData(FORMATETC* format) override;

private:
    TestDataObject() = default;
    ~TestDataObject() override;
    std::map<CLIPFORMAT, std::vector<BYTE>> data_;
    HRESULT get_data_result_ = S_OK;
    IWiaItem* item_ = nullptr;
    std::vector<FORMATETC> requests_;
};

class TestWiaDeviceManager final : public IWiaDevMgr, public CountedObject {
public:
    static TestWiaDeviceManager* create();
    // CreateDevice of `device_id` (compared exactly) gives `item` (counted) and `result`.
    void add_device(const std::u16string& device_id, IWiaItem* item, HRESULT result = S_OK);
    // Ids passed to CreateDevice so far.
    const std::vector<std::u16string>& requested() const { return requested_; }

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override { return add_reference(); }
    ULONG Release() override { return drop_reference(); }
    HRESULT CreateDevice(BSTR device_id, IWiaItem** root) override;

private:
    TestWiaDeviceManager() = default;
    ~TestWiaDeviceManager() override;
    struct Device {
        IWiaItem* item;
        HRESULT result;
    };
    std::map<std::u16string, Device> devices_;
    std::vector<std::u16string> requested_;
};

// Registers CLSID_WiaDevMgr in the class table: creating it answers `manager` (or, when
// `result` is a failure, that failure and no object).
void install_wia_device_manager(TestWiaDeviceManager* manager, HRESULT result = S_OK);

}  // namespace platform_test
