// The class object of a served class: creates its objects and locks the server.
#pragma once

#include "unknwn.h"

#include <atomic>

class ClassFactory final : public IClassFactory {
public:
    using Creator = HRESULT (*)(IUnknown* outer, REFIID iid, void** object);
    // Starts with one reference, the module's.
    explicit ClassFactory(Creator create) : create_(create) {}

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override;
    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override;
    HRESULT LockServer(BOOL lock) override;

private:
    ~ClassFactory() = default;
    Creator create_;
    std::atomic<ULONG> refs_{1};
};
