#include "host/files/files.h"

#include <gtest/gtest.h>

#include <filesystem>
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

TEST_F(FilesTest, OutputBeyondTheBufferIsWrittenWholeAndInOrder) {
    const std::string path = PathOf("zof");
    const std::string first(5000, 'a');
    host::OpenForOutput(1, path);
    host::Print(1, first);  // fills the buffer: written here
    host::Print(1, " 42");  // buffered until the close
    host::Close(1);
    EXPECT_EQ(Read(path), first + " 42");
}

TEST_F(FilesTest, PrintToANumberNotOpenIsRefused) {
    // The system's code for it is each platform's own (files_*_test.cpp).
    const int notOpen = Raised([] { host::Print(1, "x"); }).Number();
    EXPECT_NE(notOpen, 0);
    for (int number : {0, 1, 256}) {
        const host::HostError error = Raised([=] { host::Print(number, "x"); });
        EXPECT_EQ(error.Number(), notOpen) << number;
        const std::string start = "File number " + std::to_string(number) + " is not open: ";
        EXPECT_EQ(error.Description().rfind(start, 0), 0u) << error.Description();
        EXPECT_GT(error.Description().size(), start.size()) << "the system's text is missing";
        EXPECT_EQ(error.Source(), "physmem");
    }
}

TEST_F(FilesTest, NumbersOutOfRangeAreRefusedByOpenAndIgnoredByClose) {
    for (int number : {0, -1, 256, 1000}) {
        const host::HostError error = Raised([&] { host::OpenForOutput(number, PathOf("zof")); });
        const std::string start = "Cannot open \"" + PathOf("zof") + "\" on file number " + std::to_string(number) + ": ";
        EXPECT_EQ(error.Description().rfind(start, 0), 0u) << error.Description();
        host::Close(number);  // nothing to close, nothing raised
    }
    EXPECT_FALSE(std::filesystem::exists(PathOf("zof"))) << "a refused number created the file";
    EXPECT_EQ(host::FreeFile(), 1);
}

}  // namespace
