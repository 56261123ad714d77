#pragma once

#include <dlfcn.h>

// Functions looked up by name when first needed. The program is linked for
// immediate binding, where every function it imports costs each start a
// symbol lookup, success or not. Most of what only a failure calls (the C
// library's locale and catalog set-up, getenv, dup2, dlopen, and GTK) is
// looked up here instead. gettext and strerror_r, which every failure calls,
// are imported: the statically linked C++ runtime imports them too
// (strerror_r with GCC 14).
namespace host {

// The libraries loaded already: the C library's functions are found there.
inline void* const kLoadedLibraries = RTLD_DEFAULT;

// Stores `name` from `library` in `function`; false when it is not there.
template <typename Function>
bool Bind(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

}  // namespace host
