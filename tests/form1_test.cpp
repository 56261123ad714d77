#include "startup/form1.h"

#include <gtest/gtest.h>

#include "host/program.h"
#include "tests/fake_host.h"

// The whole run against the fake host, each in a child process, since the
// program ends itself.
namespace {

[[noreturn]] void RunProgram() { host::StartWith<Form1>(); }

TEST(Form1DeathTest, WrittenFigureEndsWithStatusZeroAndNoBox) {
    fake_host::Reset({});
    EXPECT_EXIT(RunProgram(), testing::ExitedWithCode(0), "^$");
}

TEST(Form1DeathTest, ReportedFailureEndsWithStatusOneAfterOneBox) {
    fake_host::Reset({{{"Open", {1}}}});
    EXPECT_EXIT(RunProgram(), testing::ExitedWithCode(1), "^MsgBox 48 '-2 - fake' 'Open failure 1'\n$");
}

TEST(Form1DeathTest, UntrappedFailureGetsTheFatalReportAndStatusTwo) {
    fake_host::Reset({{{"Close", {1, 2}}}});
    EXPECT_EXIT(RunProgram(), testing::ExitedWithCode(host::kFatalErrorStatus),
                "^MsgBox 16 'physmem' 'fatal error -5 - fake: Close failure 2'\n$");
}

}  // namespace
