#include "memory/value_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

struct Case {
    std::int32_t field;
    const char* text;
};

TEST(SignPositionText, EveryCornerOfThe32BitRange) {
    const Case cases[] = {
        {0, " 0"},
        {1, " 1"},
        {10, " 10"},
        {std::numeric_limits<std::int32_t>::max(), " 2147483647"},
        {std::numeric_limits<std::int32_t>::min(), "-2147483648"},  // only the top bit
        {-1, "-1"},                                                 // all bits
        {-1000000, "-1000000"},
    };
    for (const Case& c : cases) EXPECT_EQ(memory::SignPositionText(c.field), c.text) << c.field;
}

}  // namespace
