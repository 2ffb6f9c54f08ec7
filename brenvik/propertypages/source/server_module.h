// The module of the in-process server: its instance handle, its lock count and the class
// objects of the served classes.
//
// The lock count is shared between apartments (atomic); every live object of a served class
// and every LockServer(TRUE) holds one. Class objects are created on the first request for
// their class, under the module's critical section, and kept until the module terminates.
#pragma once

#include "unknwn.h"

#include <atomic>
#include <mutex>
#include <string>

class ServerModule {
public:
    void Init(HINSTANCE instance);
    // Releases the class objects.
    void Term();
    HINSTANCE Instance() const { return instance_; }
    LONG Lock() { return ++locks_; }
    LONG Unlock() { return --locks_; }
    LONG LockCount() const { return locks_.load(); }
    // The class object of a served class queried for `iid`; CLASS_E_CLASSNOTAVAILABLE for any
    // other class.
    HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** object);
    // The module's full path; empty when it cannot be had in full.
    std::u16string FileName() const;

private:
    static constexpr int max_classes = 4;
    std::atomic<LONG> locks_{0};
    HINSTANCE instance_ = nullptr;
    std::mutex section_;
    IClassFactory* class_objects_[max_classes] = {};
};

ServerModule& GetServerModule();
