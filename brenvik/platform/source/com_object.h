// Reference counting and aggregation for the objects a server creates.
//
// A class T derives from its interfaces, declares QueryInterface, AddRef and Release pure (so
// that one final overrider serves every interface) and answers
//     void* interface_for(REFIID iid)   // the interface pointer, not counted; null if none
// (for IID_IUnknown its first interface). The server does not derive from these templates:
//   - ComObject<T>: a stand-alone object; plain (apartment) reference count, deleted at 0.
//   - AggregatedObject<T>: the inner, non-delegating unknown of an object inside an outer one.
//     Its QueryInterface answers IUnknown with itself and the interfaces of T counted on the
//     outer object; T's own IUnknown methods delegate to the controlling (outer) unknown.
// create_com_object<T> builds either form from a class object's CreateInstance arguments; T
// names the interface through which a stand-alone object is its IUnknown as
// `using PrimaryInterface = ...;`.
#pragma once

#include "unknwn.h"

#include <new>
#include <utility>

namespace com_support {

// The end of every QueryInterface: the counted answer or E_NOINTERFACE.
HRESULT answer_interface(void* found, IUnknown* counted_on, void** object);

// One reference less on an apartment object; the last one deletes it.
template <typename Object> ULONG release_counted(ULONG& refs, Object* self)
{
    ULONG left = --refs;
    if (left == 0)
        delete self;
    return left;
}

template <typename T> class ComObject final : public T {
public:
    template <typename... Args> explicit ComObject(Args&&... args) : T(std::forward<Args>(args)...)
    {
    }
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        return answer_interface(object ? this->interface_for(iid) : nullptr,
                                static_cast<typename T::PrimaryInterface*>(this), object);
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override { return release_counted(refs_, this); }

private:
    ULONG refs_ = 0;
};

template <typename T> class AggregatedObject final : public IUnknown {
public:
    template <typename... Args>
    explicit AggregatedObject(IUnknown* outer, Args&&... args)
        : contained_(outer, std::forward<Args>(args)...)
    {
    }
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (object != nullptr && iid == IID_IUnknown)
            return answer_interface(static_cast<IUnknown*>(this), this, object);
        return answer_interface(object ? contained_.interface_for(iid) : nullptr,
                                static_cast<typename T::PrimaryInterface*>(&contained_), object);
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override { return release_counted(refs_, this); }

private:
    // T with its IUnknown methods delegating to the outer object.
    class Contained final : public T {
    public:
        template <typename... Args>
        explicit Contained(IUnknown* outer, Args&&... args)
            : T(std::forward<Args>(args)...), outer_(outer)
        {
        }
        HRESULT QueryInterface(REFIID iid, void** object) override
        {
            return outer_->QueryInterface(iid, object);
        }
        ULONG AddRef() override { return outer_->AddRef(); }
        ULONG Release() override { return outer_->Release(); }

    private:
        IUnknown* outer_;
    };

    Contained contained_;
    ULONG refs_ = 0;
};

// Checks shared by every creation: E_POINTER for a null out pointer, CLASS_E_NOAGGREGATION
// when an outer object asks for anything but IUnknown. S_OK to go on.
HRESULT check_creation(IUnknown* outer, REFIID iid, void** object);

// Creates T alone or aggregated and queries it for `iid`; the object is destroyed again when
// the query fails. E_OUTOFMEMORY when it cannot be allocated.
template <typename T> HRESULT create_com_object(IUnknown* outer, REFIID iid, void** object)
{
    if (HRESULT hr = check_creation(outer, iid, object); FAILED(hr))
        return hr;
    IUnknown* created = nullptr;
    if (outer != nullptr)
        created = new (std::nothrow) AggregatedObject<T>(outer);
    else
        created = static_cast<typename T::PrimaryInterface*>(new (std::nothrow) ComObject<T>());
    if (created == nullptr)
        return E_OUTOFMEMORY;
    created->AddRef();
    HRESULT hr = created->QueryInterface(iid, object);
    created->Release();
    return hr;
}

}  // namespace com_support
