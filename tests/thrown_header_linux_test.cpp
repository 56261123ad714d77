#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "host/cxx_runtime/thrown_header_linux.h"

// The program hands out the memory of its exceptions itself, leaving the
// runtime's header in front of each; this test binary uses the runtime's own
// allocation, the one the program's stands in for.
namespace {

struct Thrown {
    int value;
};

// The ABI's record of the exceptions being handled starts with the header of
// the one caught last; the thrown object follows that header at once.
TEST(ThrownHeader, IsWhatTheRuntimePutsInFrontOfAThrownObject) {
    try {
        throw Thrown{7};
    } catch (const Thrown& caught) {
        const auto* header = *reinterpret_cast<const char* const*>(abi::__cxa_get_globals());
        EXPECT_EQ(reinterpret_cast<const char*>(&caught) - header, static_cast<std::ptrdiff_t>(sizeof(host::ThrownHeader)));
    }
}

// The runtime frees an exception's memory from the start of the counted
// header, as far in front of the object as it reckons: a block laid out as
// the program lays it out is freed whole, where the C library would abort on
// a pointer into the middle of a block.
TEST(ThrownHeader, CountedLeavesTheRuntimeTheBlockItFrees) {
    constexpr std::size_t kHeader = sizeof(host::CountedThrownHeader);
    EXPECT_EXIT(
        {
            void* block = std::malloc(kHeader + sizeof(Thrown));
            if (block == nullptr) std::exit(3);
            std::memset(block, 0, kHeader);
            abi::__cxa_free_exception(static_cast<char*>(block) + kHeader);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
