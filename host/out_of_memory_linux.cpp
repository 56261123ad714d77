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
// runtime then calls std::terminate, whose handler here reports instead of
// aborting, without asking for memory.
namespace {

// The fatal report of std::bad_alloc, made by the compiler: looking up a
// translation, or formatting the number, needs memory or code that may fail.
static_assert(host::kUnnumberedFailure == -1, "the line below gives the number of a failure that has none");
constexpr char kOutOfMemoryLine[] = HOST_APP_TITLE ": fatal error -1 - " HOST_APP_TITLE ": std::bad_alloc\n";

// Set once an allocation has failed; constant-initialised, so no start-up
// work.
bool outOfMemory = false;

// The program's own end, as after any fatal report: it frees what it holds
// and asks for nothing.
[[noreturn]] void EndForLackOfMemory() {
    if (!host::StandardErrorWasClosed()) (void)!write(STDERR_FILENO, kOutOfMemoryLine, sizeof kOutOfMemoryLine - 1);
    host::End(host::kFatalErrorStatus);
}

// std::terminate: after an allocation failed, the runtime could not throw for
// lack of memory; anything else is a fault of the program's, which aborts as
// the runtime's own handler would.
[[noreturn]] void Terminate() {
    if (outOfMemory) EndForLackOfMemory();
    std::abort();
}

}  // namespace

// The statically linked C++ runtime keeps its default terminate handler in a
// variable of its own, in an archive member of its own, set to its verbose
// handler: that one names the exception's type through the demangler and
// stdio, which would cost the executable a third of its size and every start
// the look-up of seven more C library functions, bound before main. Defined
// here (and std::set_terminate never called, since it names the verbose
// handler too), neither is linked in.
namespace __cxxabiv1 {
std::terminate_handler __terminate_handler = Terminate;  // NOLINT(bugprone-reserved-identifier): the runtime's name
}  // namespace __cxxabiv1

void* operator new(std::size_t size) {
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    outOfMemory = true;
    throw std::bad_alloc();
}

void* operator new(std::size_t size, const std::nothrow_t& /*unused*/) noexcept {
    return std::malloc(size == 0 ? 1 : size);
}

void operator delete(void* memory) noexcept { std::free(memory); }

void operator delete(void* memory, std::size_t /*size*/) noexcept { std::free(memory); }
