#include "valuefile/write_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/errors/host_error.h"
#include "tests/fake_host.h"

namespace {

using Log = std::vector<std::string>;

struct Case {
    const char* name;
    fake_host::Script script;
    Log expectedLog;
    bool expectedResult;
    // Set when WriteFile must fail outward instead of returning.
    std::optional<std::string> escapes;
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

class WriteFileTest : public testing::TestWithParam<Case> {};

TEST_P(WriteFileTest, CallsTheHostInOrderAndReportsOnce) {
    const Case& c = GetParam();
    fake_host::Reset(c.script);
    if (c.escapes) {
        try {
            valuefile::WriteFile("zof", " 42");
            FAIL() << "WriteFile returned";
        } catch (const host::HostError& error) {
            EXPECT_EQ(error.Description(), *c.escapes);
        }
    } else {
        EXPECT_EQ(valuefile::WriteFile("zof", " 42"), c.expectedResult);
    }
    EXPECT_EQ(fake_host::Log(), c.expectedLog);
    EXPECT_EQ(fake_host::Unreached(), Log{});
}

INSTANTIATE_TEST_SUITE_P(
    Failures, WriteFileTest,
    testing::Values(
        Case{"Success", {}, {"FreeFile", "Open 1 zof", "Print 1 ' 42'", "Close 1"}, true, {}},
        Case{"NoFreeNumber",
             {{{"FreeFile", {1}}}},
             {"FreeFile failed", "MsgBox 48 '-1 - fake' 'FreeFile failure 1'"},
             false, {}},
        Case{"OpenFailsNothingToClose",
             {{{"Open", {1}}}},
             {"FreeFile", "Open 1 zof failed", "MsgBox 48 '-2 - fake' 'Open failure 1'"},
             false, {}},
        Case{"PrintFailsClosedBeforeTheBox",
             {{{"Print", {1}}}},
             {"FreeFile", "Open 1 zof", "Print 1 ' 42' failed", "Close 1",
              "MsgBox 48 '-3 - fake' 'Print failure 1'"},
             false, {}},
        Case{"CloseFailsOnSuccessAndIsRetried",
             {{{"Close", {1}}}},
             {"FreeFile", "Open 1 zof", "Print 1 ' 42'", "Close 1 failed", "Close 1 (free)",
              "MsgBox 48 '-4 - fake' 'Close failure 1'"},
             false, {}},
        // The failed close freed the number, so the retry, Close's second
        // call, cannot fail although the script asks it to.
        Case{"RetriedCloseFindsTheNumberFree",
             {{{"Close", {1, 2}}}},
             {"FreeFile", "Open 1 zof", "Print 1 ' 42'", "Close 1 failed", "Close 1 (free)",
              "MsgBox 48 '-4 - fake' 'Close failure 1'"},
             false, {}},
        Case{"WarningCannotBeShown",
             {{{"Open", {1}}, {"MsgBox", {1}}}},
             {"FreeFile", "Open 1 zof failed", "MsgBox 48 '-2 - fake' 'Open failure 1' failed"},
             false, "MsgBox failure 1"},
        Case{"CloseAfterPrintFailureFails",
             {{{"Print", {1}}, {"Close", {1}}}},
             {"FreeFile", "Open 1 zof", "Print 1 ' 42' failed", "Close 1 failed"},
             false, "Close failure 1"}),
    [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

}  // namespace
