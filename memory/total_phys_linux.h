#pragma once

#include <sys/sysinfo.h>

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

// The kernel's memory question: sysinfo itself, or a stand-in that answers
// as it does (0, or -1 with errno set).
using SysinfoCall = int (*)(struct sysinfo*);

// Asks the kernel through `ask`; the question's own failure is in the answer.
KernelAnswer AskKernel(SysinfoCall ask);

}  // namespace memory
