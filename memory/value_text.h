#pragma once

#include <cstdint>
#include <string>

namespace memory {

// `n` in decimal after a sign position: a space when n >= 0, else '-'.
// Digits only, the same in every locale: " 0", " 2147483647", "-2147483648".
std::string SignPositionText(std::int32_t n);

}  // namespace memory
