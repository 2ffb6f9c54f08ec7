// The server loaded the way a host loads it: by path through the platform's loader (which calls
// its entry), with the exported entry points looked up by name.
#pragma once

#include "module.h"
#include "platform_fixture.h"
#include "unknwn.h"

#include <gtest/gtest.h>

#include <string>

class LoadedServer {
public:
    using GetClassObjectProc = HRESULT (*)(REFCLSID, REFIID, void**);
    using NoArgumentProc = HRESULT (*)();

    explicit LoadedServer(const char* path);
    ~LoadedServer();
    LoadedServer(const LoadedServer&) = delete;
    LoadedServer& operator=(const LoadedServer&) = delete;

    HMODULE module() const { return module_; }
    const std::u16string& path() const { return path_; }
    HRESULT get_class_object(REFCLSID clsid, REFIID iid, void** object) const
    {
        return get_class_object_(clsid, iid, object);
    }
    HRESULT can_unload_now() const { return can_unload_now_(); }
    HRESULT register_server() const { return register_server_(); }
    HRESULT unregister_server() const { return unregister_server_(); }
    // An object of a served class through its class object, queried for `iid`.
    HRESULT create(REFCLSID clsid, IUnknown* outer, REFIID iid, void** object) const;

private:
    HMODULE module_ = nullptr;
    std::u16string path_;
    GetClassObjectProc get_class_object_ = nullptr;
    NoArgumentProc can_unload_now_ = nullptr;
    NoArgumentProc register_server_ = nullptr;
    NoArgumentProc unregister_server_ = nullptr;
};

// A fixture with a clean platform and the server loaded for each test.
class ServerFixture : public PlatformFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    LoadedServer& server() { return *server_; }

private:
    LoadedServer* server_ = nullptr;
};

// Supplied by each test executable that uses ServerFixture: the module's path.
const char* server_library_path();
