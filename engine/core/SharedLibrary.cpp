/*
 * Opens the first of several candidate library files that loads and resolves symbols from it,
 * keeping the text of the first failure.
 */
#include "engine/core/SharedLibrary.h"

#include <dlfcn.h>

namespace engine {

SharedLibrary::SharedLibrary(const char* what, std::initializer_list<const char*> fileNames) : what_(what) {
    std::string tried;
    for (const char* name : fileNames) {
        if ((handle_ = dlopen(name, RTLD_NOW | RTLD_LOCAL)) != nullptr) return;
        tried += tried.empty() ? name : std::string(", ") + name;
    }
    // The message lists every name tried, but dlerror gives the reason for the last one only.
    const char* why = dlerror();
    error_ = "cannot load " + what_ + " (" + tried + "): " + (why ? why : "not found");
}

void* SharedLibrary::lookup(const char* symbol) {
    if (handle_ == nullptr) return nullptr;
    void* address = dlsym(handle_, symbol);
    if (address == nullptr && error_.empty()) error_ = what_ + " has no " + symbol;
    return address;
}

} // namespace engine
