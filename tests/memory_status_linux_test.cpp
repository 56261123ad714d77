#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <limits>
#include <string>

#include "memory/memory_status.h"
#include "memory/total_phys_linux.h"

namespace {

struct Case {
    std::uint64_t totalBytes;
    std::int32_t field;
};

TEST(TotalPhysField, TotalsOf2To31BytesOrMoreStopAtTheCeiling) {
    constexpr std::int32_t kCeiling = std::numeric_limits<std::int32_t>::max();
    const Case cases[] = {
        {0, 0},
        {512ull << 20, 512 << 20},
        {(1ull << 31) - 1, kCeiling},
        {1ull << 31, kCeiling},
        {(1ull << 32) + 5, kCeiling},  // would wrap to 5 if truncated
        {24ull << 30, kCeiling},
        {std::numeric_limits<std::uint64_t>::max(), kCeiling},
    };
    for (const Case& c : cases) EXPECT_EQ(memory::TotalPhysField(c.totalBytes), c.field) << c.totalBytes;
}

std::uint64_t MemTotalBytes() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    std::uint64_t kib = 0;
    while (meminfo >> key >> kib)
        if (key == "MemTotal:") return kib * 1024;
        else meminfo.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    return 0;
}

TEST(GlobalMemoryStatus, ReportsTheKernelsMemTotal) {
    const std::uint64_t memTotal = MemTotalBytes();
    ASSERT_GT(memTotal, 0u);
    EXPECT_EQ(memory::TotalPhysicalBytes(), memTotal);

    memory::MEMORYSTATUS status{};
    memory::GlobalMemoryStatus(&status);
    EXPECT_EQ(status.dwLength, 32);
    EXPECT_EQ(status.dwTotalPhys, memory::TotalPhysField(memTotal));
    EXPECT_GT(status.dwTotalPhys, 0);
}

}  // namespace
