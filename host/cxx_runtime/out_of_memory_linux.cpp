#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>

#include "host/cxx_runtime/thrown_header_linux.h"
#include "host/process/program.h"
#include "host/process/standard_error_linux.h"

// The program's allocation. Memory that runs out raises std::bad_alloc as
// usual, which ends the run with the fatal report. Throwing takes memory too,
// though: an exception that finds none ends the run with the same report,
// made without asking for memory.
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

// std::terminate: a fault of the program's, which aborts as the runtime's own
// handler would. Lack of memory never comes here: an exception that finds no
// memory ends the run below, and a std::bad_alloc thrown reaches main's
// handler, since the program allocates in no noexcept function or callback.
[[noreturn]] void Terminate() { std::abort(); }

}  // namespace

// The statically linked C++ runtime keeps its default terminate handler in a
// variable of its own, in an archive member of its own, set to its verbose
// handler, which brings the demangler and stdio along. Defined here (and
// std::set_terminate never called, since it names the verbose handler too),
// neither is linked in; what that saves: docs/performance.md.
namespace __cxxabiv1 {
std::terminate_handler __terminate_handler = Terminate;  // NOLINT(bugprone-reserved-identifier): the runtime's name
}  // namespace __cxxabiv1

// The memory of every exception thrown, from the heap alone. The C++
// runtime's own allocation, which this replaces, sets aside a pool at every
// start for exceptions thrown out of memory (its cost: docs/performance.md),
// a pool that a tight data limit leaves empty anyway.
extern "C" void* __cxa_allocate_exception(std::size_t size) noexcept {
    constexpr std::size_t kHeader = sizeof(host::CountedThrownHeader);
    void* block = std::malloc(kHeader + size);
    if (block == nullptr) EndForLackOfMemory();
    std::memset(block, 0, kHeader);
    return static_cast<char*>(block) + kHeader;
}

extern "C" void __cxa_free_exception(void* thrown) noexcept {
    std::free(static_cast<char*>(thrown) - sizeof(host::CountedThrownHeader));
}

void* operator new(std::size_t size) {
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

void* operator new(std::size_t size, const std::nothrow_t& /*unused*/) noexcept {
    return std::malloc(size == 0 ? 1 : size);
}

void operator delete(void* memory) noexcept { std::free(memory); }

void operator delete(void* memory, std::size_t /*size*/) noexcept { std::free(memory); }
