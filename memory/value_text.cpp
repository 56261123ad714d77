#include "memory/value_text.h"

namespace memory {

std::string SignPositionText(std::int32_t n) {
    // The magnitude in unsigned arithmetic, where -2^31 still has one.
    std::uint32_t magnitude = n < 0 ? 0u - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
    char digits[10];
    std::size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + (magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);

    std::string text(1, n < 0 ? '-' : ' ');
    while (count > 0) text += digits[--count];
    return text;
}

}  // namespace memory
