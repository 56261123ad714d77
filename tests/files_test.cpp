#include "host/files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/files_fixture.h"

namespace {

TEST_F(FilesTest, PrintWritesTheItemAloneOverLongerOldContent) {
    const std::string path = PathOf("zof");
    std::ofstream(path) << "an older and much longer content\n";
    const int number = host::FreeFile();
    host::OpenForOutput(number, path);
    host::Print(number, " 42");
    host::Close(number);
    EXPECT_EQ(Read(path), " 42");
}

TEST_F(FilesTest, NumbersAreTheLowestFreeAndComeBackOnClose) {
    EXPECT_EQ(host::FreeFile(), 1);
    for (int n = host::kFirstFileNumber; n <= host::kLastFileNumber; ++n)
        host::OpenForOutput(n, PathOf("f" + std::to_string(n)));

    const host::HostError full = Raised([] { host::FreeFile(); });
    EXPECT_NE(full.Number(), 0);
    EXPECT_EQ(full.Description().rfind("No free file number: ", 0), 0u) << full.Description();

    host::Close(7);
    EXPECT_EQ(host::FreeFile(), 7);
    host::Close(7);  // already free: nothing happens
    EXPECT_NE(Raised([&] { host::OpenForOutput(8, PathOf("x")); }).Number(), 0) << "number in use";
}

TEST_F(FilesTest, PrintToANumberNotOpenIsRefused) {
    for (int number : {0, 1, 256})
        EXPECT_NE(Raised([=] { host::Print(number, "x"); }).Number(), 0) << number;
}

}  // namespace
