#pragma once

#include <cstddef>
#include <cstdint>

namespace memory {

// The system's memory record as this program declares it: every field signed,
// so a total of 2^31 bytes or more reads as negative.
struct MEMORYSTATUS {
    std::int32_t dwLength;
    std::int32_t dwMemoryLoad;
    std::int32_t dwTotalPhys;
    std::int32_t dwAvailPhys;
    std::int32_t dwTotalPageFile;
    std::int32_t dwAvailPageFile;
    std::int32_t dwTotalVirtual;
    std::int32_t dwAvailVirtual;
};
static_assert(sizeof(MEMORYSTATUS) == 32);
static_assert(offsetof(MEMORYSTATUS, dwTotalPhys) == 8);

// The largest total dwTotalPhys holds, 2^31 - 1 bytes: Windows reports no
// more to a 32-bit program that is not large-address aware, and on Linux the
// program stops the kernel's total there too, so a real machine never yields
// a negative figure.
inline constexpr std::int32_t kTotalPhysCeiling = 2147483647;

// Fills `lpBuffer` from the system; dwTotalPhys is the total physical memory
// in bytes. Raises host::HostError when the system has no answer: it cannot be asked,
// or it tells of no memory at all.
void GlobalMemoryStatus(MEMORYSTATUS* lpBuffer);

}  // namespace memory
