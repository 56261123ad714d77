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

namespace {

// One allocation, or none when the limit says this one fails.
void* allocate(std::size_t size) {
    if (allocationsLeft == 0) {
        allocationsLeft = -1;
        return nullptr;
    }
    if (allocationsLeft > 0) --allocationsLeft;
    return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

void* operator new(std::size_t size) {
    if (void* memory = allocate(size)) return memory;
    throw std::bad_alloc();
}

// The nothrow form too (GoogleTest allocates with it): left to the sanitizer's
// own, its memory would come back through the free below, which the address
// sanitizer reports as a mismatch of new and free.
void* operator new(std::size_t size, const std::nothrow_t& /*tag*/) noexcept { return allocate(size); }

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t /*size*/) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t& /*tag*/) noexcept { std::free(memory); }
