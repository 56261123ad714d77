#include "startup/form1.h"

#include <gtest/gtest.h>

#include "host/process/program.h"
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

TEST(Form1DeathTest, UntrappedFailuresGetTheFatalReportAndStatusTwo) {
    const struct {
        const char* name;
        fake_host::Script script;
        const char* output;
    } cases[] = {
        {"the warning cannot be shown", {{{"Open", {1}}, {"MsgBox", {1}}}},
         "^MsgBox 16 'physmem' 'fatal error -3 - fake: MsgBox failure 1'\n$"},
        {"a close failure after a failed print", {{{"Print", {1}}, {"Close", {1}}}},
         "^MsgBox 16 'physmem' 'fatal error -4 - fake: Close failure 1'\n$"},
        {"out of memory", {{}, "Print"}, "^MsgBox 16 'physmem' 'fatal error -1 - physmem: std::bad_alloc'\n$"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake_host::Reset(c.script);
        EXPECT_EXIT(RunProgram(), testing::ExitedWithCode(2), c.output);
    }
}

// Wherever memory runs out after the warning box has failed, in the fake's
// own work or anywhere in the fatal report, the run still ends with status 2,
// with the report or without it; the tests above check the report's text.
TEST(Form1DeathTest, MemoryRunningOutInTheReportStillEndsWithStatusTwo) {
    for (int allocations = 0; allocations <= 40; ++allocations) {
        SCOPED_TRACE(allocations);
        fake_host::Script script{{{"Open", {1}}, {"MsgBox", {1}}}};
        script.allocationsLeftAfterBox = allocations;
        fake_host::Reset(script);
        EXPECT_EXIT(RunProgram(), testing::ExitedWithCode(2), "");
    }
}

TEST(Form1DeathTest, NoReportAtAllStillEndsWithStatusTwo) {
    const struct {
        const char* name;
        fake_host::Script script;
    } cases[] = {
        {"the report's box fails too", {{{"Open", {1}}, {"MsgBox", {1, 2}}}}},
        {"the report finds no memory", {{{"Open", {1}}, {"MsgBox", {1}}}, "MsgBox", 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake_host::Reset(c.script);
        EXPECT_EXIT(RunProgram(), testing::ExitedWithCode(2), "^$");
    }
}

}  // namespace
