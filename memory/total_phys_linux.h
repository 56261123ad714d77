#pragma once

#include <cstdint>

namespace memory {

// The total physical memory in bytes, as the kernel counts it.
std::uint64_t TotalPhysicalBytes();

// A total as the 32-bit field holds it: totals of 2^31 bytes or more become
// 2^31 - 1, the way Windows reports memory to a 32-bit program that is not
// large-address aware.
std::int32_t TotalPhysField(std::uint64_t totalBytes);

}  // namespace memory
