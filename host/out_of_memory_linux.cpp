#include <unistd.h>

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

// The fatal report of std::bad_alloc, made by the compiler: looking up a
// translation, or formatting the number, needs memory or code that may fail.
static_assert(host::kUnnumberedFailure == -1, "the line below gives the number of a failure that has none");
constexpr char kOutOfMemoryLine[] = HOST_APP_TITLE ": fatal error -1 - " HOST_APP_TITLE ": std::bad_alloc\n";

// The program's own end, as after any fatal report: it frees what it holds
// and asks for nothing.
[[noreturn]] void EndForLackOfMemory() {
    if (!host::StandardErrorWasClosed()) (void)!write(STDERR_FILENO, kOutOfMemoryLine, sizeof kOutOfMemoryLine - 1);
    host::End(host::kFatalErrorStatus);
}

}  // namespace

void* operator new(std::size_t size) {
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    std::set_terminate(EndForLackOfMemory);
    throw std::bad_alloc();
}

void* operator new(std::size_t size, const std::nothrow_t& /*unused*/) noexcept {
    return std::malloc(size == 0 ? 1 : size);
}

void operator delete(void* memory) noexcept { std::free(memory); }

void operator delete(void* memory, std::size_t /*size*/) noexcept { std::free(memory); }
