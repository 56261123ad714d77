#include "host/files/files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>

#include "tests/fake_system_file.h"
#include "tests/files_fixture.h"

// The real numbered files over system calls that take part of a write,
// nothing at all, or fail to close.
namespace {

struct Case {
    const char* name;
    fake_system_file::Script script;
    std::string written;
    std::optional<int> errorNumber;  // raised by Close, if any
    const char* errorText;
};

TEST(FilesOverTheSystemLayer, EveryWriteAndCloseOutcome) {
    const Case cases[] = {
        {"everything at once", {}, " 42", {}, ""},
        {"one byte per write", {{1}}, " 42", {}, ""},
        {"two bytes, then the rest", {{2, 8}}, " 42", {}, ""},
        {"a write that takes nothing", {{0}}, "", 28, "Cannot write to \"zof\": No space left on device"},
        {"nothing after a partial write", {{1, 0}}, " ", 28, "Cannot write to \"zof\": No space left on device"},
        {"a file-size limit", {{-EFBIG}}, "", 27, "Cannot write to \"zof\": File too large"},
        {"a pipe without a reader", {{-EPIPE}}, "", 32, "Cannot write to \"zof\": Broken pipe"},
        {"a failing close", {{}, EIO}, " 42", 5, "Cannot close \"zof\": Input/output error"},
        {"a failed write wins over a failing close", {{-ENOSPC}, EIO}, "", 28,
         "Cannot write to \"zof\": No space left on device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake_system_file::Reset(c.script);
        host::OpenForOutput(1, "zof");
        host::Print(1, " 42");
        if (c.errorNumber) {
            const host::HostError error = Raised([] { host::Close(1); });
            EXPECT_EQ(error.Number(), *c.errorNumber);
            EXPECT_EQ(error.Description(), c.errorText);
        } else {
            host::Close(1);
        }
        EXPECT_EQ(fake_system_file::Written(), c.written);
        EXPECT_FALSE(fake_system_file::HandleOpen()) << "the handle was not closed";
        EXPECT_EQ(host::FreeFile(), 1) << "the number was not freed";
    }
}

}  // namespace
