#pragma once

#include <cstdint>

namespace memory {

// What the kernel answered when asked for its memory: `error` is 0 or the
// errno of a refused question; the total is `units` blocks of `unitSize`
// bytes.
struct KernelAnswer {
    int error;
    std::uint64_t units;
    std::uint64_t unitSize;
};

// The total as the 32-bit field holds it: units x unit size, with totals of
// kTotalPhysCeiling bytes or more (an overflowing product included) stopped
// at kTotalPhysCeiling. Raises host::HostError when the kernel gave no answer:
// a refused question, or 0 units or a 0 unit size, which no real machine has.
std::int32_t TotalPhysField(const KernelAnswer& answer);

// Asks the kernel; the question's own failure is in the answer.
KernelAnswer AskKernel();

}  // namespace memory
