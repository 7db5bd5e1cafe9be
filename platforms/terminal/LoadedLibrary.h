#pragma once
// A shared library opened by its name when the terminal first needs it, not at the
// program's start: the window and plain text never load the terminal's libraries, whose
// loading and linking would otherwise come before every front end's first picture.

#include <stdexcept>
#include <string>

namespace zaldor {

// A library or one of its functions cannot be had; the message names it and says why.
class LibraryMissing : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LoadedLibrary {
public:
    // Opens the library by its file name as the system's loader finds it ("libname.so.N").
    explicit LoadedLibrary(std::string fileName);
    // Lets go of it; the functions taken from it must not be called afterwards.
    ~LoadedLibrary();
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    // The function of that name, typed as the library's header declares it:
    //   auto* make = library.function<decltype(some_new)>("some_new");
    template <typename Function>
    Function* function(const char* name) const {
        return reinterpret_cast<Function*>(symbol(name));
    }

private:
    void* symbol(const char* name) const;

    std::string fileName_;
    void* handle_ = nullptr;
};

}  // namespace zaldor

// In a structure of a library's functions: the member NAME, the function of that name in
// `library` (a LoadedLibrary member declared before it), typed as the header declares it.
#define ZALDOR_LIBRARY_FUNCTION(library, name) decltype(&::name) name = (library).function<decltype(::name)>(#name)
