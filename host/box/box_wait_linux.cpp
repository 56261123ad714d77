#include "host/box/box_wait_linux.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>

#include "host/box/box_progress_linux.h"
#include "host/box/box_seen_linux.h"

namespace host {
namespace {

// How long each step of the box's start (GTK loaded, the display reached, the
// box made, the box on the screen) may take, and the whole start: on a slow
// remote display or a loaded machine a few seconds, under valgrind some
// more. A display that accepts the connection and never answers, a stalled
// Wayland socket or a GTK that loops would hold the program, and a script
// that runs it, for ever; one that answers each step just in time would hold
// it for the sum of the steps' bounds. Once the box is up, the user takes as
// long as they like.
constexpr std::int64_t kStepMilliseconds = 20'000;
constexpr std::int64_t kStartMilliseconds = 30'000;

// Milliseconds of the monotonic clock, which no change of the date moves.
std::int64_t Now(const BoxCalls& calls) {
    timespec now{};
    calls.clock_gettime(CLOCK_MONOTONIC, &now);
    return (static_cast<std::int64_t>(now.tv_sec) * 1000) + (now.tv_nsec / 1'000'000);
}

// How the box's start ended.
enum class BoxStart : char { kShown, kEnded, kStalled };

// Reads the box's reports until it is on the screen, its process has gone
// (the pipe's end), or a bound has passed.
BoxStart AwaitShown(const BoxCalls& calls, int reports) {
    const std::int64_t started = Now(calls);
    std::int64_t stepDeadline = started + kStepMilliseconds;
    for (;;) {
        const std::int64_t left = std::min(stepDeadline, started + kStartMilliseconds) - Now(calls);
        if (left <= 0) return BoxStart::kStalled;
        pollfd waiting{reports, POLLIN, 0};
        const int ready = calls.poll(&waiting, 1, static_cast<int>(left));
        if (ready < 0 && errno != EINTR) return BoxStart::kStalled;
        if (ready <= 0) continue;
        // A report at a time: there are five in all.
        char report = 0;
        const ssize_t count = calls.read(reports, &report, 1);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return BoxStart::kEnded;
        if (report == static_cast<char>(BoxReport::kShown)) return BoxStart::kShown;
        stepDeadline = Now(calls) + kStepMilliseconds;
    }
}

// Whether the box on the screen reports the user's answer before its
// process is gone; the user takes as long as they like.
bool AwaitAnswer(const BoxCalls& calls, int reports) {
    for (;;) {
        char report = 0;
        const ssize_t count = calls.read(reports, &report, 1);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        if (report == static_cast<char>(BoxReport::kAnswered)) return true;
    }
}

// The box's process's end, as waitpid tells it; false where it cannot be
// waited for (ECHILD: someone else took its status).
bool AwaitEnd(const BoxCalls& calls, pid_t box, int& status) {
    for (;;) {
        if (calls.waitpid(box, &status, 0) == box) return true;
        if (errno != EINTR) return false;
    }
}

}  // namespace

BoxOutcome WaitForBox(const BoxCalls& calls, pid_t box, int reports) {
    const BoxStart start = AwaitShown(calls, reports);
    // A process that closed its reports early, or stalled, is ended either
    // way: the wait for its end is then bounded too.
    if (start != BoxStart::kShown) calls.kill(box, SIGKILL);
    // An answer reported counts whatever the process's clean-up does after.
    const bool answered = start == BoxStart::kShown && AwaitAnswer(calls, reports);
    int status = 0;
    const bool ended = AwaitEnd(calls, box, status);
    if (start == BoxStart::kStalled) return BoxOutcome::kStalled;
    return answered || (ended && SeenByUser(status, start == BoxStart::kShown)) ? BoxOutcome::kSeen
                                                                                : BoxOutcome::kNotSeen;
}

}  // namespace host
