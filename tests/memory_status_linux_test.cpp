#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <limits>
#include <optional>
#include <string>

#include "host/host_error.h"
#include "memory/memory_status.h"
#include "memory/total_phys_linux.h"

namespace {

constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();

struct Case {
    const char* name;
    memory::KernelAnswer answer;
    std::int32_t field;                // when the answer is a figure
    std::optional<int> errorNumber;    // when it is none
    const char* errorText;
};

TEST(TotalPhysField, UnitsTimesUnitSizeStoppedAtTheCeilingOrNoAnswer) {
    const Case cases[] = {
        {"512 MiB in pages", {0, 131072, 4096}, 536870912, {}, ""},
        {"512 MiB in bytes", {0, 536870912, 1}, 536870912, {}, ""},
        {"one byte", {0, 1, 1}, 1, {}, ""},
        {"just below 2^31", {0, 2147483647, 1}, 2147483647, {}, ""},
        {"2^31 exactly", {0, 524288, 4096}, 2147483647, {}, ""},
        {"2^32 + 5, which truncation would make 5", {0, 4294967301, 1}, 2147483647, {}, ""},
        {"24 GiB", {0, 6291456, 4096}, 2147483647, {}, ""},
        {"a product that overflows 64 bits", {0, kMax, 4096}, 2147483647, {}, ""},
        {"refused (seccomp)", {EPERM, 0, 0}, 0, 1, "Cannot read the physical memory size: Operation not permitted"},
        {"refused with a stale answer", {EFAULT, 131072, 4096}, 0, 14,
         "Cannot read the physical memory size: Bad address"},
        {"no pages", {0, 0, 4096}, 0, 61, "Cannot read the physical memory size: No data available"},
        {"no page size", {0, 131072, 0}, 0, 61, "Cannot read the physical memory size: No data available"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.errorNumber) {
            EXPECT_EQ(memory::TotalPhysField(c.answer), c.field);
            continue;
        }
        try {
            const std::int32_t field = memory::TotalPhysField(c.answer);
            ADD_FAILURE() << "a made-up figure: " << field;
        } catch (const host::HostError& error) {
            EXPECT_EQ(error.Number(), *c.errorNumber);
            EXPECT_EQ(error.Description(), c.errorText);
            EXPECT_EQ(error.Source(), "physmem");
        }
    }
}

TEST(TotalPhysField, TheCeilingIs2To31Less1) { EXPECT_EQ(memory::kTotalPhysCeiling, 2147483647); }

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
    const memory::KernelAnswer answer = memory::AskKernel();
    EXPECT_EQ(answer.error, 0);
    EXPECT_EQ(answer.units * answer.unitSize, memTotal);

    memory::MEMORYSTATUS status{};
    memory::GlobalMemoryStatus(&status);
    EXPECT_EQ(status.dwLength, 32);
    EXPECT_EQ(status.dwTotalPhys, memTotal < 2147483647 ? static_cast<std::int32_t>(memTotal) : 2147483647);
    EXPECT_GT(status.dwTotalPhys, 0);
}

}  // namespace
