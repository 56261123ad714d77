#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

#include "host/program.h"
#include "host/standard_error_linux.h"

// The program's allocation. Memory that runs out raises std::bad_alloc as
// usual, which ends the run with the fatal report. Throwing takes memory too,
// though: the C++ runtime takes the exception from the heap, else from a pool
// it set aside at start, and a tight data limit leaves that pool empty. The
// runtime then calls std::terminate, which would abort the program; the
// handler set here reports instead, without asking for memory.
namespace {

// The fatal report of std::bad_alloc, in English: looking up a translation
// needs memory.
char outOfMemoryLine[128];
int outOfMemoryLength = 0;

[[noreturn]] void EndForLackOfMemory() {
    if (outOfMemoryLength > 0 && !host::StandardErrorWasClosed())
        (void)!write(STDERR_FILENO, outOfMemoryLine, static_cast<std::size_t>(outOfMemoryLength));
    _exit(host::kFatalErrorStatus);
}

// snprintf asks for no memory for these conversions.
void PrepareOutOfMemoryReport(const std::bad_alloc& failure) {
    outOfMemoryLength = std::snprintf(outOfMemoryLine, sizeof outOfMemoryLine, "%s: fatal error %d - %s: %s\n",
                                      host::AppTitle(), host::kUnnumberedFailure, host::AppTitle(), failure.what());
    if (outOfMemoryLength >= static_cast<int>(sizeof outOfMemoryLine)) outOfMemoryLength = 0;
    std::set_terminate(EndForLackOfMemory);
}

}  // namespace

void* operator new(std::size_t size) {
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    const std::bad_alloc failure;
    PrepareOutOfMemoryReport(failure);
    throw failure;
}

void* operator new(std::size_t size, const std::nothrow_t& /*unused*/) noexcept {
    return std::malloc(size == 0 ? 1 : size);
}

void operator delete(void* memory) noexcept { std::free(memory); }

void operator delete(void* memory, std::size_t /*size*/) noexcept { std::free(memory); }
