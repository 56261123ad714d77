// Preloaded ahead of the C library: its dlsym answers, for the call of
// host/libc/libc_calls.def that LACKING_CALL names, that the libraries loaded
// have no such function, as a C library that lacks it would (glibc before
// 2.33 exports no stat, say), and then dlerror tells of it too. The call is
// known by the function the compiler binds it to here, built as the program
// is: the look-up refused is whichever finds that function. A name that finds
// another (the old interface a 32-bit system keeps under the plain name) is
// answered as the C library answers it, and the test sees that the program
// never asked for the call. Every look-up in a library opened by name is the
// C library's own. Each refusal is noted in the file LACKING_CALL_LOG names,
// so a test knows that its case was made.
#include <dlfcn.h>
#include <fcntl.h>
#include <libintl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

using Lookup = void* (*)(void*, const char*);

// The C library's dlsym, by the version every architecture's glibc has
// given it since it moved into libc.so.6.
Lookup RealLookup() {
    static const auto real = reinterpret_cast<Lookup>(dlvsym(RTLD_NEXT, "dlsym", "GLIBC_2.34"));
    return real;
}

struct Listed {
    const char* function;
    void* bound;
};

const Listed kListed[] = {
#define LIBC_CALL(function, time64, offset64) {#function, reinterpret_cast<void*>(&::function)},
#include "host/libc/libc_calls.def"
};

// The function LACKING_CALL names, as the compiler binds it; null where it
// names none of the list.
void* LackingFunction() {
    const char* lacking = std::getenv("LACKING_CALL");
    if (lacking == nullptr) return nullptr;
    for (const Listed& call : kListed)
        if (std::strcmp(call.function, lacking) == 0) return call.bound;
    return nullptr;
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
    void* found = RealLookup()(library, name);
    if (library != RTLD_DEFAULT || found == nullptr || found != LackingFunction()) return found;
    NoteRefusal(std::getenv("LACKING_CALL"));
    // A failed look-up of a name no library has, for dlerror's message.
    (void)RealLookup()(RTLD_DEFAULT, "physmem test: a function no library has");
    return nullptr;
}
