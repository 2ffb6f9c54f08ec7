/*
 * Opens the library at the given path and resolves its exports by name into typed function
 * pointers. The first failure is kept in error_, whose emptiness is what loaded() tests. The
 * pointers must not be called after this object is destroyed, since the destructor closes the
 * handle.
 */
#include "ostrel_library.h"

#include <dlfcn.h>

namespace ostrel_test {

OstrelLibrary::OstrelLibrary(const std::string& path)
{
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* why = dlerror();
        error_ = "cannot load " + path + ": " + (why != nullptr ? why : "unknown error");
        return;
    }
    bind(imageProcessing, "ImageProcessing");
    bind(getDefaultThreshold, "GetDefaultThreshold");
    bind(imageZoomed, "ImageZoomed");
    bind(segmentation, "Segmentation");
    bind(clipDeskewImage, "ClipDeskewImage");
    bind(imageClip, "ImageClip");
    bind(decode, "Decode");
}

OstrelLibrary::~OstrelLibrary()
{
    if (handle_ != nullptr)
        dlclose(handle_);
}

void* OstrelLibrary::symbol(const char* name) const
{
    return handle_ != nullptr ? dlsym(handle_, name) : nullptr;
}

template <typename Fn> void OstrelLibrary::bind(Fn& fn, const char* name)
{
    void* address = symbol(name);
    if (address == nullptr) {
        // Keeps the first missing name; later ones only leave their pointers null.
        if (error_.empty())
            error_ = std::string("missing export ") + name;
        return;
    }
    fn = reinterpret_cast<Fn>(address);
}

}  // namespace ostrel_test
