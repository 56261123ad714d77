#include "host/libc/libc_lookup_linux.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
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
#include <ctime>

namespace {

struct Listed {
    const char* function;
    const char* name;
    void* bound;
};

// Every call of the list: the name the program looks it up by, and the
// function the compiler binds a call of it to in this build, whatever the
// headers renamed it to.
const Listed kListed[] = {
#define LIBC_CALL(function, time64, offset64) \
    {#function, HOST_LIBC_NAME(function, time64, offset64), reinterpret_cast<void*>(&::function)},
#include "host/libc/libc_calls.def"
};

TEST(LibcLookup, FindsEveryListedCallWhereTheCompilerBindsIt) {
    for (const Listed& call : kListed) {
        void* found = dlsym(RTLD_DEFAULT, call.name);
        EXPECT_NE(found, nullptr) << call.function << ", looked up as " << call.name;
        EXPECT_EQ(found, call.bound) << call.function << ", looked up as " << call.name;
    }
}

}  // namespace
