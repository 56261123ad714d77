#include <unistd.h>

#include <cerrno>
#include <limits>

#include "host/system_error.h"
#include "host/translation.h"
#include "memory/memory_status.h"
#include "memory/total_phys_linux.h"

namespace memory {

std::uint64_t TotalPhysicalBytes() {
    errno = 0;
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages < 0 || pageSize < 0) {
        // Writing a made-up figure would look like a real one.
        host::RaiseSystemError(errno != 0 ? errno : ENOSYS, host::Translated("Cannot read the physical memory size"));
    }
    std::uint64_t total = 0;
    if (__builtin_mul_overflow(static_cast<std::uint64_t>(pages),
                               static_cast<std::uint64_t>(pageSize), &total))
        return std::numeric_limits<std::uint64_t>::max();
    return total;
}

std::int32_t TotalPhysField(std::uint64_t totalBytes) {
    constexpr auto kCeiling = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    return static_cast<std::int32_t>(totalBytes < kCeiling ? totalBytes : kCeiling);
}

void GlobalMemoryStatus(MEMORYSTATUS* lpBuffer) {
    lpBuffer->dwLength = sizeof(MEMORYSTATUS);
    lpBuffer->dwTotalPhys = TotalPhysField(TotalPhysicalBytes());
}

}  // namespace memory
