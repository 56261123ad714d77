#include <gtest/gtest.h>

#include <sys/sysinfo.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <string>

#include "host/errors/host_error.h"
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
        {"2^31 - 2", {0, 2147483646, 1}, 2147483646, {}, ""},
        {"2^31 - 1", {0, 2147483647, 1}, 2147483647, {}, ""},
        {"2^31", {0, 2147483648, 1}, 2147483647, {}, ""},
        {"2^31 in pages", {0, 524288, 4096}, 2147483647, {}, ""},
        {"2^32 + 5, which truncation would make 5", {0, 4294967301, 1}, 2147483647, {}, ""},
        {"24 GiB", {0, 6291456, 4096}, 2147483647, {}, ""},
        {"a product that overflows 64 bits", {0, kMax, 4096}, 2147483647, {}, ""},
        {"(2^52 + 1) pages, which wrap to 4096 bytes", {0, (std::uint64_t{1} << 52) + 1, 4096}, 2147483647, {}, ""},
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

// What sysinfo answers, for the stand-in below: a refusal's errno, or the
// count and size of the memory units.
struct SysinfoAnswer {
    int error;
    std::uint64_t totalram;
    std::uint64_t memUnit;
};
SysinfoAnswer sysinfoAnswer;

int FakeSysinfo(struct sysinfo* info) {
    if (sysinfoAnswer.error != 0) {
        errno = sysinfoAnswer.error;
        return -1;
    }
    // Every other field is garbage: only these two count.
    std::memset(info, 0xA5, sizeof *info);
    info->totalram = static_cast<decltype(info->totalram)>(sysinfoAnswer.totalram);
    info->mem_unit = static_cast<decltype(info->mem_unit)>(sysinfoAnswer.memUnit);
    return 0;
}

TEST(GlobalMemoryStatus, EveryUnitSizeTheKernelAnswersWith) {
    const struct {
        const char* name;
        SysinfoAnswer answer;
        std::int32_t field;
    } cases[] = {
        {"512 MiB in bytes", {0, 536870912, 1}, 536870912},
        {"512 MiB in 4 KiB pages", {0, 131072, 4096}, 536870912},
        {"512 MiB in 64 KiB units", {0, 8192, 65536}, 536870912},
        {"just below 2^31 in pages", {0, 524287, 4096}, 2147479552},
        {"2^31 in 64 KiB units", {0, 32768, 65536}, 2147483647},
        // A 32-bit kernel's fields, whose product needs more than 32 bits.
        {"2^32 - 1 bytes", {0, 4294967295, 1}, 2147483647},
        {"2^32 + 4096 in pages, which 32 bits make 4096", {0, 1048577, 4096}, 2147483647},
        {"2^32 + 65536 in 64 KiB units, which 32 bits make 65536", {0, 65537, 65536}, 2147483647},
        // Only a 64-bit kernel's count can make the product overflow 64 bits.
        {"(2^52 + 1) pages, which wrap to 4096 bytes", {0, (std::uint64_t{1} << 52) + 1, 4096}, 2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.answer.totalram > std::numeric_limits<decltype(sysinfo::totalram)>::max()) continue;
        sysinfoAnswer = c.answer;
        const memory::KernelAnswer answer = memory::AskKernel(FakeSysinfo);
        EXPECT_EQ(answer.error, 0);
        EXPECT_EQ(answer.units, c.answer.totalram);
        EXPECT_EQ(answer.unitSize, c.answer.memUnit);
        EXPECT_EQ(memory::TotalPhysField(answer), c.field);
    }
}

TEST(GlobalMemoryStatus, ARefusedQuestionKeepsItsErrno) {
    sysinfoAnswer = {EPERM, 0, 0};
    const memory::KernelAnswer answer = memory::AskKernel(FakeSysinfo);
    EXPECT_EQ(answer.error, 1);  // EPERM
    EXPECT_EQ(answer.units, 0u);
    EXPECT_EQ(answer.unitSize, 0u);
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
    const memory::KernelAnswer answer = memory::AskKernel(::sysinfo);
    EXPECT_EQ(answer.error, 0);
    memory::MEMORYSTATUS status{};
    memory::GlobalMemoryStatus(&status);
    EXPECT_EQ(status.dwLength, 32);
    // qemu-user answers a 32-bit program's sysinfo with the machine's total
    // cut to 32 bits, in units of one byte, where a kernel would count in
    // pages: the program can only report what it was told.
    const char* emulator = std::getenv("PHYSMEM_EMULATOR");
    if (emulator != nullptr && answer.units * answer.unitSize != memTotal) {
        EXPECT_EQ(status.dwTotalPhys, memory::TotalPhysField(answer));
        GTEST_SKIP() << emulator << " answers sysinfo with " << answer.units << " units of " << answer.unitSize
                     << " bytes, for a MemTotal of " << memTotal << " bytes";
    }
    EXPECT_EQ(answer.units * answer.unitSize, memTotal);
    EXPECT_EQ(status.dwTotalPhys, memTotal < 2147483647 ? static_cast<std::int32_t>(memTotal) : 2147483647);
    EXPECT_GT(status.dwTotalPhys, 0);
}

}  // namespace
