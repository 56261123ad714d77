#include "host/files/files.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/files/system_file.h"
#include "tests/files_fixture.h"

namespace {

// GetLastError codes, as the system documents them.
constexpr int kPathNotFound = 3;
constexpr int kAccessDenied = 5;

TEST_F(FilesTest, OpenFailuresCarryTheSystemsCodeAndText) {
    std::filesystem::create_directory(dir_ / "zof");
    const struct {
        std::string path;
        int number;
    } cases[] = {
        {PathOf("zof"), kAccessDenied},
        {PathOf("missing\\zof"), kPathNotFound},
    };
    for (const auto& c : cases) {
        const host::HostError error = Raised([&] { host::OpenForOutput(1, c.path); });
        EXPECT_EQ(error.Number(), c.number);
        const std::string start = "Cannot open \"" + c.path + "\" for output: ";
        EXPECT_EQ(error.Description().rfind(start, 0), 0u) << error.Description();
        EXPECT_GT(error.Description().size(), start.size()) << "the system's text is missing";
        EXPECT_EQ(error.Description().back(), '.') << "the system's text ends its sentence";
        EXPECT_EQ(error.Source(), "physmem");
        EXPECT_EQ(host::FreeFile(), 1) << "a failed open holds no number";
    }
}

TEST_F(FilesTest, NonAsciiPathsReachTheSystemIntact) {
    // Joined by hand: std::filesystem would take the bytes in the ANSI code page.
    const std::string path = dir_.string() + "\\\xc3\xa9t\xc3\xa9";  // "été" in UTF-8
    host::OpenForOutput(1, path);
    host::Print(1, " 7");
    host::Close(1);
    EXPECT_TRUE(std::filesystem::exists(dir_ / std::filesystem::path(L"\u00e9t\u00e9")));
}

TEST_F(FilesTest, AHiddenOrSystemFileIsReplacedAndKeepsItsAttributes) {
    // The attributes Windows lets a program write through; a read-only file
    // is refused, which only an ordinary user sees under Wine (the program
    // tests run that case).
    for (const DWORD attributes : {DWORD{FILE_ATTRIBUTE_HIDDEN}, DWORD{FILE_ATTRIBUTE_SYSTEM},
                                   DWORD{FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM}}) {
        const std::string path = PathOf("zof");
        std::ofstream(path) << "an older and much longer content\n";
        const std::wstring wide = (dir_ / "zof").wstring();
        ASSERT_TRUE(SetFileAttributesW(wide.c_str(), attributes));
        ASSERT_EQ(GetFileAttributesW(wide.c_str()) & attributes, attributes) << "the system keeps no such attributes";

        host::OpenForOutput(1, path);
        host::Print(1, " 42");
        host::Close(1);

        EXPECT_EQ(Read(path), " 42") << "attributes " << attributes;
        EXPECT_EQ(GetFileAttributesW(wide.c_str()) & attributes, attributes) << "attributes " << attributes;
        SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
        std::filesystem::remove(dir_ / "zof");
    }
}

// The system layer passes the system's failures up as they are: a failing
// write or close is never taken for success.
TEST_F(FilesTest, FailuresOfTheRealCallsComeBackAsTheirCodes) {
    const std::wstring wide = (dir_ / "zof").wstring();
    std::ofstream(PathOf("zof")) << "x";
    const HANDLE readOnly = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(readOnly, INVALID_HANDLE_VALUE);
    const auto handle = reinterpret_cast<host::system_file::Handle>(readOnly);

    std::size_t written = 99;
    EXPECT_EQ(host::system_file::Write(handle, "x", 1, written), 5) << "ERROR_ACCESS_DENIED";
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(host::system_file::Close(handle), 0);
    // Closed already: no handle any more.
    EXPECT_EQ(host::system_file::Close(handle), 6) << "ERROR_INVALID_HANDLE";
}

}  // namespace
