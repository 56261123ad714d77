// Preloaded ahead of the C library: its dlsym answers, for the one name in
// LACKING_CALL, that the libraries loaded have no such function, as a C
// library that lacks it would (glibc before 2.33 exports no stat, say), and
// then dlerror tells of it too. The name is the program's: where the C
// library's headers rename a call (a 64-bit time_t on a 32-bit system), the
// look-up of the name they chose is refused. Every other name, and every look-up in a
// library opened by name, is the C library's own. Each refusal is noted in
// the file LACKING_CALL_LOG names, so a test knows that its case was made.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "host/libc/libc_lookup_linux.h"

namespace {

using Lookup = void* (*)(void*, const char*);

// The C library's dlsym, by the version every architecture's glibc has
// given it since it moved into libc.so.6.
Lookup RealLookup() {
    static const auto real = reinterpret_cast<Lookup>(dlvsym(RTLD_NEXT, "dlsym", "GLIBC_2.34"));
    return real;
}

// The program's name for the call refused, where `name` is it.
const char* Lacking(void* library, const char* name) {
    const char* lacking = std::getenv("LACKING_CALL");
    if (library != RTLD_DEFAULT || lacking == nullptr) return nullptr;
    return std::strcmp(name, host::AbiName(lacking)) == 0 ? lacking : nullptr;
}

void NoteRefusal(const char* name) {
    const char* log = std::getenv("LACKING_CALL_LOG");
    if (log == nullptr) return;
    const int file = open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (file < 0) return;
    (void)!write(file, name, std::strlen(name));
    (void)!write(file, "\n", 1);
    close(file);
}

}  // namespace

extern "C" void* dlsym(void* library, const char* name) noexcept {
    const char* lacking = Lacking(library, name);
    if (lacking == nullptr) return RealLookup()(library, name);
    NoteRefusal(lacking);
    // A failed look-up of a name no library has, for dlerror's message.
    (void)RealLookup()(RTLD_DEFAULT, "physmem test: a function no library has");
    return nullptr;
}
