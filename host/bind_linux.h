#pragma once

#include <dlfcn.h>

// Functions looked up by name when first needed. The program is linked for
// immediate binding, where every function it imports costs each start a
// symbol lookup, success or not; what only a failure calls (the C library's
// locale, catalog and descriptor calls, GTK) is looked up here instead.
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
