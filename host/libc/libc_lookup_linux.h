#pragma once

#include <dlfcn.h>
#include <sys/types.h>

#include <cstring>
#include <ctime>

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

// A 32-bit system built with a 64-bit time_t, or with 64-bit file offsets
// (Debian's armhf and armel from 13 on have both), keeps the old interfaces
// under the plain names; its headers send the program's calls whose records
// hold a time or an offset to functions of other names. Looked up by the
// plain name, such a call would use the program's records in the old
// layout: clock_gettime's time reads as billions of years, and the box's
// process would be ended as stalled at once. These are the names the
// headers choose; any other name is its own.
inline constexpr bool kTime64On32Bits = sizeof(time_t) > sizeof(long);
inline constexpr bool kOffset64On32Bits = sizeof(off_t) > sizeof(long);

inline const char* AbiName(const char* name) {
    struct Renamed {
        const char* plain;
        const char* time64;
        const char* offset64;
    };
    static constexpr Renamed kRenamed[] = {
        {"clock_gettime", "__clock_gettime64", nullptr}, {"nanosleep", "__nanosleep64", nullptr},
        {"stat", "__stat64_time64", "stat64"},           {"mmap", nullptr, "mmap64"},
        {"setrlimit", nullptr, "setrlimit64"},
    };
    for (const Renamed& renamed : kRenamed) {
        if (std::strcmp(name, renamed.plain) != 0) continue;
        if (kTime64On32Bits && renamed.time64 != nullptr) return renamed.time64;
        if (kOffset64On32Bits && renamed.offset64 != nullptr) return renamed.offset64;
    }
    return name;
}

// Stores `name` from `library` in `function`; false when it is not there.
template <typename Function>
bool Bind(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, AbiName(name)));
    return function != nullptr;
}

}  // namespace host
