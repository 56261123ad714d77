#include "host/box/box_seen_linux.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace {

// How a child process ends: with `exitStatus`, or by `signal` where it is not 0.
struct End {
    const char* how;
    int exitStatus;
    int signal;
};

// The status waitpid gives for a real process that ends as `end` says.
int StatusOf(const End& end) {
    const pid_t child = fork();
    if (child == 0) {
        if (end.signal != 0) {
            std::signal(end.signal, SIG_DFL);
            raise(end.signal);
        }
        _exit(end.exitStatus);
    }
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    return status;
}

TEST(BoxSeen, OnlyAnAnswerToABoxOnTheScreen) {
    struct Case {
        End end;
        bool seenIfShown;
    };
    const Case kCases[] = {
        {{"the user's answer", 42, 0}, true},
        {{"no box shown", 3, 0}, false},
        {{"status 0, as a GTK module's exit", 0, 0}, false},
        {{"status 1, as GDK's exit when the display goes", 1, 0}, false},
        {{"another status", 7, 0}, false},
        {{"SIGKILL, as the OOM killer", 0, SIGKILL}, false},
        {{"SIGTERM, as a force quit", 0, SIGTERM}, false},
        {{"SIGSEGV", 0, SIGSEGV}, false},
        {{"SIGABRT, as GTK's abort", 0, SIGABRT}, false},
    };
    for (const Case& c : kCases) {
        const int status = StatusOf(c.end);
        EXPECT_EQ(host::SeenByUser(status, true), c.seenIfShown) << c.end.how << ", the box shown";
        EXPECT_FALSE(host::SeenByUser(status, false)) << c.end.how << ", no box shown";
    }
}

}  // namespace
