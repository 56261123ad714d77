#include <cstdlib>
#include <new>

#include "tests/fake_host.h"

// Every allocation of the test program goes through here, so that memory can
// run out on demand; without a limit set, the C library's malloc serves it.
// A file of its own: where the compiler saw these beside their callers, it
// would take the pairing of malloc and free for a mismatch of new and free.
namespace {

// Allocations left before the one that fails; negative: no limit.
int allocationsLeft = -1;

}  // namespace

void fake_host::RunOutOfMemoryAfter(int allocations) {
    // Memory comes back once the program exits: a test framework that tears
    // itself down then (GoogleTest does, on Windows) is not under test. A
    // handler registered now runs before the destructors of what was built
    // earlier.
    static bool restoredAtExit = false;
    if (allocations >= 0 && !restoredAtExit) restoredAtExit = std::atexit([] { allocationsLeft = -1; }) == 0;
    allocationsLeft = allocations;
}

void* operator new(std::size_t size) {
    if (allocationsLeft == 0) {
        allocationsLeft = -1;
        throw std::bad_alloc();
    }
    if (allocationsLeft > 0) --allocationsLeft;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t /*size*/) noexcept { std::free(memory); }
