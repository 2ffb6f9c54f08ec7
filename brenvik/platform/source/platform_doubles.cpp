// The test doubles of the data object, WIA items and the WIA device manager.
#include "platform_doubles.h"

#include "platform_test.h"

#include <cstring>

namespace platform_test {

ULONG CountedObject::drop_reference()
{
    ULONG left = --refs_;
    if (left == 0)
        delete this;
    return left;
}

HRESULT CountedObject::answer(REFIID iid, REFIID own, void* self, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == own) {
        *object = self;
        add_reference();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

TestWiaItem* TestWiaItem::create(LONG type, HRESULT result)
{
    return new TestWiaItem(type, result);
}

HRESULT TestWiaItem::QueryInterface(REFIID iid, void** object)
{
    return answer(iid, IID_IWiaItem, static_cast<IWiaItem*>(this), object);
}

HRESULT TestWiaItem::GetItemType(LONG* type)
{
    if (type == nullptr)
        return E_POINTER;
    if (SUCCEEDED(result_))
        *type = type_;
    return result_;
}

TestDataObject* TestDataObject::create()
{
    return new TestDataObject();
}

TestDataObject::~TestDataObject()
{
    if (item_ != nullptr)
        item_->Release();
}

void TestDataObject::offer(const std::u16string& name, std::vector<BYTE> bytes)
{
    data_[static_cast<CLIPFORMAT>(RegisterClipboardFormatW(name.c_str()))] = std::move(bytes);
}

void TestDataObject::answer_item(IWiaItem* item)
{
    if (item != nullptr)
        item->AddRef();
    if (item_ != nullptr)
        item_->Release();
    item_ = item;
}

HRESULT TestDataObject::QueryInterface(REFIID iid, void** object)
{
    if (object != nullptr && iid == IID_IWiaItem) {
        *object = item_;
        if (item_ == nullptr)
            return E_NOINTERFACE;
        item_->AddRef();
        return S_OK;
    }
    return answer(iid, IID_IDataObject, static_cast<IDataObject*>(this), object);
}

HRESULT TestDataObject::GetData(FORMATETC* format, STGMEDIUM* medium)
{
    if (format == nullptr || medium == nullptr)
        return E_INVALIDARG;
    requests_.push_back(*format);
    if (FAILED(get_data_result_))
        return get_data_result_;
    auto it = data_.find(format->cfFormat);
    if (it == data_.end())
        return DV_E_FORMATETC;
    if ((format->tymed & TYMED_HGLOBAL) == 0)
        return DV_E_TYMED;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, it->second.size());
    if (memory == nullptr)
        return E_OUTOFMEMORY;
    if (!it->second.empty())
        std::memcpy(GlobalLock(memory), it->second.data(), it->second.size());
    GlobalUnlock(memory);
    *medium = STGMEDIUM{TYMED_HGLOBAL, memory, nullptr};
    return S_OK;
}

HRESULT TestDataObject::QueryGetData(FORMATETC* format)
{
    if (format == nullptr)
        return E_INVALIDARG;
    return data_.count(format->cfFormat) != 0 ? S_OK : DV_E_FORMATETC;
}

TestWiaDeviceManager* TestWiaDeviceManager::create()
{
    return new TestWiaDeviceManager();
}

TestWiaDeviceManager::~TestWiaDeviceManager()
{
    for (auto& [id, device] : devices_)
        if (device.item != nullptr)
            device.item->Release();
}

void TestWiaDeviceManager::add_device(const std::u16string& device_id, IWiaItem* item,
                                      HRESULT result)
{
    if (item != nullptr)
        item->AddRef();
    auto [it, inserted] = devices_.try_emplace(device_id, Device{item, result});
    if (!inserted) {
        if (it->second.item != nullptr)
            it->second.item->Release();
        it->second = Device{item, result};
    }
}

HRESULT TestWiaDeviceManager::QueryInterface(REFIID iid, void** object)
{
    return answer(iid, IID_IWiaDevMgr, static_cast<IWiaDevMgr*>(this), object);
}

HRESULT TestWiaDeviceManager::CreateDevice(BSTR device_id, IWiaItem** root)
{
    if (root == nullptr)
        return E_POINTER;
    *root = nullptr;
    std::u16string id(device_id != nullptr ? device_id : u"", SysStringLen(device_id));
    requested_.push_back(id);
    auto it = devices_.find(id);
    if (it == devices_.end())
        return E_INVALIDARG;
    if (SUCCEEDED(it->second.result) && it->second.item != nullptr) {
        it->second.item->AddRef();
        *root = it->second.item;
    }
    return it->second.result;
}

namespace {

// The class object behind CLSID_WiaDevMgr in the class table.
class ManagerFactory final : public IClassFactory, public CountedObject {
public:
    ManagerFactory(TestWiaDeviceManager* manager, HRESULT result)
        : manager_(manager), result_(result)
    {
        if (manager_ != nullptr)
            manager_->AddRef();
    }
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        return answer(iid, IID_IClassFactory, static_cast<IClassFactory*>(this), object);
    }
    ULONG AddRef() override { return add_reference(); }
    ULONG Release() override { return drop_reference(); }
    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override
    {
        if (object == nullptr)
            return E_POINTER;
        *object = nullptr;
        if (outer != nullptr)
            return CLASS_E_NOAGGREGATION;
        if (FAILED(result_))
            return result_;
        return manager_ != nullptr ? manager_->QueryInterface(iid, object) : E_UNEXPECTED;
    }
    HRESULT LockServer(BOOL) override { return S_OK; }

private:
    ~ManagerFactory() override
    {
        if (manager_ != nullptr)
            manager_->Release();
    }
    TestWiaDeviceManager* manager_;
    HRESULT result_;
};

}  // namespace

void install_wia_device_manager(TestWiaDeviceManager* manager, HRESULT result)
{
    auto* factory = new ManagerFactory(manager, result);
    register_class_object(CLSID_WiaDevMgr, factory);
    factory->Release();
}

}  // namespace platform_test
