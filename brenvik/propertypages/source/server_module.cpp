// The module's state and its class objects.
#include "server_module.h"

#include "class_factory.h"
#include "module.h"
#include "served_classes.h"

#include <new>
#include <vector>

ServerModule& GetServerModule()
{
    static ServerModule module;
    return module;
}

void ServerModule::Init(HINSTANCE instance)
{
    instance_ = instance;
}

void ServerModule::Term()
{
    std::lock_guard guard(section_);
    for (IClassFactory*& object : class_objects_) {
        if (object != nullptr)
            object->Release();
        object = nullptr;
    }
}

HRESULT ServerModule::GetClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    std::span<const ServedClass> classes = ServedClasses();
    for (std::size_t i = 0; i < classes.size() && i < max_classes; ++i) {
        if (*classes[i].clsid != clsid)
            continue;
        std::lock_guard guard(section_);
        if (class_objects_[i] == nullptr) {
            class_objects_[i] = new (std::nothrow) ClassFactory(classes[i].create);
            if (class_objects_[i] == nullptr)
                return E_OUTOFMEMORY;
        }
        return class_objects_[i]->QueryInterface(iid, object);
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

std::u16string ServerModule::FileName() const
{
    // Paths may be longer than the traditional 260 characters: grow until it fits.
    for (DWORD chars = 260; chars <= 32768; chars *= 2) {
        std::vector<WCHAR> buffer(chars);
        DWORD n = GetModuleFileNameW(instance_, buffer.data(), chars);
        if (n == 0)
            return {};
        if (n < chars)
            return std::u16string(buffer.data(), n);
    }
    return {};
}
