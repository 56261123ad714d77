#include "host/files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "host/host_error.h"

namespace {

namespace fs = std::filesystem;

class FilesTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "files_test.XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        for (int n = host::kFirstFileNumber; n <= host::kLastFileNumber; ++n) host::Close(n);
        fs::remove_all(dir_);
    }
    std::string PathOf(const char* name) const { return (dir_ / name).string(); }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path dir_;
};

// Runs `operation`, which must raise; returns what it raised.
template <typename Operation>
host::HostError Raised(Operation operation) {
    try {
        operation();
    } catch (const host::HostError& error) {
        return error;
    }
    ADD_FAILURE() << "nothing was raised";
    return host::HostError(0, "", "");
}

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
        host::OpenForOutput(n, PathOf(("f" + std::to_string(n)).c_str()));

    const host::HostError full = Raised([] { host::FreeFile(); });
    EXPECT_EQ(full.Number(), EMFILE);
    EXPECT_EQ(full.Description(), "No free file number: Too many open files");

    host::Close(7);
    EXPECT_EQ(host::FreeFile(), 7);
    host::Close(7);  // already free: nothing happens
    const host::HostError busy = Raised([&] { host::OpenForOutput(8, PathOf("x")); });
    EXPECT_EQ(busy.Number(), EBUSY);
}

TEST_F(FilesTest, OpenFailuresCarryTheSystemsNumberAndReason) {
    fs::create_directory(dir_ / "zof");
    const struct {
        std::string path;
        int number;
        const char* reason;
    } cases[] = {
        {PathOf("zof"), EISDIR, "Is a directory"},
        {PathOf("missing/zof"), ENOENT, "No such file or directory"},
        {PathOf("zof/") + std::string(300, 'n'), ENAMETOOLONG, "File name too long"},
    };
    for (const auto& c : cases) {
        const host::HostError error = Raised([&] { host::OpenForOutput(1, c.path); });
        EXPECT_EQ(error.Number(), c.number);
        EXPECT_EQ(error.Description(), "Cannot open \"" + c.path + "\" for output: " + c.reason);
        EXPECT_EQ(error.Source(), "physmem");
        EXPECT_EQ(host::FreeFile(), 1) << "a failed open holds no number";
    }
}

TEST_F(FilesTest, AFullDeviceFailsAtCloseAndStillFreesTheNumber) {
    host::OpenForOutput(1, "/dev/full");
    host::Print(1, " 42");  // buffered: the device has not been touched yet
    const host::HostError error = Raised([] { host::Close(1); });
    EXPECT_EQ(error.Number(), ENOSPC);
    EXPECT_EQ(error.Description(), "Cannot write to \"/dev/full\": No space left on device");
    EXPECT_EQ(host::FreeFile(), 1);
    host::Close(1);  // the retry of a failed close does nothing
}

TEST_F(FilesTest, OutputBeyondTheBufferFailsAtPrint) {
    host::OpenForOutput(1, "/dev/full");
    EXPECT_EQ(Raised([] { host::Print(1, std::string(5000, 'x')); }).Number(), ENOSPC);
    host::Close(1);
}

TEST_F(FilesTest, PrintToANumberNotOpenIsRefused) {
    for (int number : {0, 1, 256})
        EXPECT_EQ(Raised([=] { host::Print(number, "x"); }).Number(), EBADF) << number;
}

}  // namespace
