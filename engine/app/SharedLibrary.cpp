#include "engine/app/SharedLibrary.h"

#include <dlfcn.h>

namespace tw {

std::optional<SharedLibrary> SharedLibrary::open(const char* fileName, const char* debianPackage,
                                                 std::string& error) {
    void* handle = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        error = std::string(fileName) + " cannot be loaded (Debian package " + debianPackage +
                "): " + (reason != nullptr ? reason : "not found");
        return std::nullopt;
    }
    return SharedLibrary(handle, fileName);
}

void* SharedLibrary::symbol(const char* name) const { return dlsym(m_handle, name); }

void SharedLibrary::close() {
    if (m_handle != nullptr) dlclose(m_handle);
    m_handle = nullptr;
}

}  // namespace tw
