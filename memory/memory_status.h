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

// Fills `lpBuffer` from the system; dwTotalPhys is the total physical memory
// in bytes. Raises host::HostError when the system cannot be asked at all.
void GlobalMemoryStatus(MEMORYSTATUS* lpBuffer);

}  // namespace memory
