#pragma once

#include <dlfcn.h>
#include <sys/types.h>

// Functions looked up by name when first needed. The program is linked for
// immediate binding, where every function it imports costs each start a
// symbol lookup, success or not. Most of what only a failure calls (the C
// library's locale and catalog set-up, getenv, dup2, dlopen, and GTK) is
// looked up here instead. gettext and strerror_r, which every failure calls,
// are imported: the statically linked C++ runtime imports them too
// (strerror_r with GCC 14). The C library's calls are listed in
// libc_calls.def.
namespace host {

// The libraries loaded already: the C library's functions are found there.
inline void* const kLoadedLibraries = RTLD_DEFAULT;

// The name, as a string, under which the C library's headers bind a call of
// libc_calls.def: they say it themselves (a 64-bit time_t or 64-bit offsets
// asked for), not the sizes of the types, which are 64 bits on x32 too with
// the plain names. Looked up by another name than theirs, such a call would
// read the program's records in the old layout. From glibc 2.39 on,
// __USE_TIME_BITS64 is set on every 64-bit system too, where nothing is
// renamed: the headers rename only under __USE_TIME64_REDIRECTS, which older
// ones spell as a 64-bit time_t asked for where the native one has 32 bits.
#define HOST_LIBC_NAME_OF(name) #name
#if defined(__USE_TIME64_REDIRECTS) || (defined(__USE_TIME_BITS64) && __TIMESIZE == 32)
#define HOST_LIBC_NAME(function, time64, offset64) HOST_LIBC_NAME_OF(time64)
#elif defined(__USE_FILE_OFFSET64)
#define HOST_LIBC_NAME(function, time64, offset64) HOST_LIBC_NAME_OF(offset64)
#else
#define HOST_LIBC_NAME(function, time64, offset64) HOST_LIBC_NAME_OF(function)
#endif

// For a struct of calls: a member of the call's own name and type.
// NOLINTNEXTLINE(bugprone-macro-parentheses): a declaration, no expression
#define HOST_LIBC_MEMBER(function, time64, offset64) decltype(&::function) function;
// For the function that looks up every member of `calls`: it returns false
// at the first one missing.
#define HOST_LIBC_LOOKUP(function, time64, offset64) \
    if (!host::LookUp(host::kLoadedLibraries, HOST_LIBC_NAME(function, time64, offset64), calls.function)) return false;

// Stores `name` from `library` in `function`; false when it is not there.
template <typename Function>
bool LookUp(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

}  // namespace host
