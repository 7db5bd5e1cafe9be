#include "platforms/terminal/LoadedLibrary.h"

#include <dlfcn.h>

namespace zaldor {

namespace {

std::string loaderError() {
    const char* error = dlerror();
    return error ? error : "unknown error";
}

}  // namespace

LoadedLibrary::LoadedLibrary(std::string fileName) : fileName_(std::move(fileName)) {
    // Its functions are bound at once, so that a missing one is said here, not later.
    handle_ = dlopen(fileName_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) throw LibraryMissing("cannot load " + fileName_ + ": " + loaderError());
}

LoadedLibrary::~LoadedLibrary() {
    if (handle_) dlclose(handle_);
}

void* LoadedLibrary::symbol(const char* name) const {
    dlerror();
    void* found = dlsym(handle_, name);
    if (!found) throw LibraryMissing(fileName_ + " has no " + name + ": " + loaderError());
    return found;
}

}  // namespace zaldor
