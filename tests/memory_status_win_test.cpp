#include <windows.h>

#include <gtest/gtest.h>

#include "memory/memory_status.h"

namespace {

TEST(GlobalMemoryStatus, BindsByNameAndGetsWhatTheSystemReports) {
    memory::MEMORYSTATUS ours{};
    memory::GlobalMemoryStatus(&ours);

    ::MEMORYSTATUS system{};
    ::GlobalMemoryStatus(&system);

    EXPECT_EQ(ours.dwLength, 32);
    EXPECT_EQ(static_cast<DWORD>(ours.dwTotalPhys), system.dwTotalPhys);
    // Not large-address aware: the system stops the total below 2^31.
    EXPECT_GT(ours.dwTotalPhys, 0);
}

}  // namespace
