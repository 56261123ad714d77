#include <cerrno>

#include "host/errors/system_error.h"
#include "host/text/translation.h"
#include "memory/memory_status.h"
#include "memory/total_phys_linux.h"

namespace memory {

KernelAnswer AskKernel(SysinfoCall ask) {
    struct sysinfo info {};
    if (ask(&info) != 0) return {errno, 0, 0};
    // Kept apart, each widened to 64 bits for TotalPhysField to multiply: on a
    // 32-bit kernel both are 32 bits, and a machine of 4 GiB or more counts in
    // pages, whose product 32 bits cannot hold.
    return {0, info.totalram, info.mem_unit};
}

std::int32_t TotalPhysField(const KernelAnswer& answer) {
    // A refused question, or an answer no real machine gives: writing a
    // made-up figure would look like a real one.
    const bool empty = answer.units == 0 || answer.unitSize == 0;
    if (answer.error != 0 || empty)
        host::RaiseSystemError(answer.error != 0 ? answer.error : ENODATA,
                               host::Translated("Cannot read the physical memory size"));
    std::uint64_t total = 0;
    if (__builtin_mul_overflow(answer.units, answer.unitSize, &total) ||
        total >= static_cast<std::uint64_t>(kTotalPhysCeiling))
        return kTotalPhysCeiling;
    return static_cast<std::int32_t>(total);
}

void GlobalMemoryStatus(MEMORYSTATUS* lpBuffer) {
    lpBuffer->dwLength = sizeof(MEMORYSTATUS);
    // sysinfo itself, not sysconf(_SC_PHYS_PAGES): sysconf turns a refused
    // sysinfo (a seccomp sandbox) into 0 pages, which looks like an answer.
    lpBuffer->dwTotalPhys = TotalPhysField(AskKernel(::sysinfo));
}

}  // namespace memory
