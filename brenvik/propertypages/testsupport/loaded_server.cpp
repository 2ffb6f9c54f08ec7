/*
 * Loads the server library, resolves its four entry points and creates objects through its class
 * factory. ServerFixture does this anew for each test and, on the way out, checks that nothing was
 * left alive. A failed load or lookup is recorded as a test failure and leaves null pointers, so
 * the entry points may be called only after a successful load.
 */
#include "loaded_server.h"

#include <filesystem>

namespace {

template <typename Proc> Proc entry(HMODULE module, const char* name)
{
    auto proc = reinterpret_cast<Proc>(GetProcAddress(module, name));
    EXPECT_NE(proc, nullptr) << "the server exports no " << name;
    return proc;
}

}  // namespace

LoadedServer::LoadedServer(const char* path)
{
    std::string full = std::filesystem::absolute(path).lexically_normal().string();
    path_.assign(full.begin(), full.end());
    module_ = LoadLibraryW(path_.c_str());
    if (module_ == nullptr) {
        ADD_FAILURE() << "cannot load " << path;
        return;
    }
    get_class_object_ = entry<GetClassObjectProc>(module_, "DllGetClassObject");
    can_unload_now_ = entry<NoArgumentProc>(module_, "DllCanUnloadNow");
    register_server_ = entry<NoArgumentProc>(module_, "DllRegisterServer");
    unregister_server_ = entry<NoArgumentProc>(module_, "DllUnregisterServer");
}

LoadedServer::~LoadedServer()
{
    if (module_ != nullptr)
        FreeLibrary(module_);
}

HRESULT LoadedServer::create(REFCLSID clsid, IUnknown* outer, REFIID iid, void** object) const
{
    IClassFactory* factory = nullptr;
    HRESULT hr = get_class_object(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (FAILED(hr))
        return hr;
    hr = factory->CreateInstance(outer, iid, object);
    // The factory is released whether or not creation succeeded; a reference kept here would
    // outlive the call.
    factory->Release();
    return hr;
}

void ServerFixture::SetUp()
{
    PlatformFixture::SetUp();
    server_ = new LoadedServer(server_library_path());
}

void ServerFixture::TearDown()
{
    // Without a module the entry pointer is null and must not be called.
    if (server_->module() != nullptr) {
        EXPECT_EQ(server_->can_unload_now(), S_OK) << "a test left an object or a lock alive";
    }
    // The server is unloaded before the counts below, so they also cover what its unloading frees.
    delete server_;
    EXPECT_EQ(platform_test::open_key_handles(), 0) << "a key was left open";
    EXPECT_EQ(platform_test::live_bstrs(), 0);
    EXPECT_EQ(platform_test::live_global_blocks(), 0);
    PlatformFixture::TearDown();
}
