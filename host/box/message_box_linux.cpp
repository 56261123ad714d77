#include <fcntl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <iterator>
#include <new>
#include <string>

#include "host/box/gtk_box_linux.h"
#include "host/box/message_box.h"
#include "host/errors/system_error.h"
#include "host/files/system_file.h"
#include "host/libc/libc_lookup_linux.h"
#include "host/process/borrowed_rights_linux.h"
#include "host/process/standard_error_linux.h"
#include "host/text/translation.h"

// The box is shown by a process of its own. GTK can fail in ways no caller
// can catch: its own abort when it finds no descriptor, memory or thread to
// work with, a fault in a stack too small for it. Apart, such a failure only
// ends the box's process, and the program, untouched, still writes the line.
namespace host {
namespace {

// The box's process ends with one of these, or by GTK's own exit or a signal.
constexpr int kBoxDismissed = 0;
constexpr int kBoxNotShown = 3;

// How long each step of the box's start (GTK loaded, the display reached, the
// box made, the box on the screen) may take: on a slow remote display or a
// loaded machine a few seconds, under valgrind some more. A display that
// accepts the connection and never answers, a stalled Wayland socket or a
// GTK that loops would hold the program, and a script that runs it, for
// ever. Once the box is up, the user takes as long as they like.
constexpr double kStepSeconds = 20;
// How often the program looks whether the box is up or its process ended.
constexpr long kLookNanoseconds = 20'000'000;

// Set once a box did not come up in time: a display that stalled once
// stalls again, and the fatal report that may follow goes to the line at
// once.
bool displayStalled = false;

// The C library's calls that only showing a box needs.
struct BoxCalls {
#define BOX_CALL HOST_LIBC_MEMBER
#include "host/libc/libc_calls.def"
};

bool LookUpAll(BoxCalls& calls) {
#define BOX_CALL HOST_LIBC_LOOKUP
#include "host/libc/libc_calls.def"
    return true;
}

bool Named(const BoxCalls& calls, const char* variable) {
    const char* value = calls.getenv(variable);
    return value != nullptr && *value != '\0';
}

// The GDK backends to try, in GTK's own order (Wayland, then X11), among the
// displays named; null when none is. An unnamed display is never tried: GDK
// would fall back to a default socket that need not be the user's.
const char* Backends(const BoxCalls& calls) {
    const bool wayland = Named(calls, "WAYLAND_DISPLAY");
    const bool x11 = Named(calls, "DISPLAY");
    if (wayland && x11) return "wayland,x11";
    if (wayland) return "wayland";
    return x11 ? "x11" : nullptr;
}

// Xlib, GDK and GLib write to standard output and error on their own
// (authorisation, criticals, "Bail out!" before an abort); the user must see
// the program's one line and nothing else. False where /dev/null cannot be
// opened: GTK cannot be kept quiet, nor, most likely, run.
bool Silence(const BoxCalls& calls) {
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0) return false;
    const bool silenced = calls.dup2(null, STDOUT_FILENO) >= 0 && calls.dup2(null, STDERR_FILENO) >= 0;
    close(null);
    return silenced;
}

// With no session bus named, GLib and libdbus would start one for the box
// (dbus-launch --autolaunch), and AT-SPI its own daemons on it: five
// processes that outlive the program until the display closes. Where there
// is no bus, no screen reader listens either; the box's process names an
// address that reaches none. A bus at the runtime folder's usual place is the
// user's, and both libraries find it there themselves.
void KeepToSessionBus(const BoxCalls& calls) {
    if (Named(calls, "DBUS_SESSION_BUS_ADDRESS")) return;
    const char* runtime = calls.getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && *runtime == '/' && calls.access((std::string(runtime) + "/bus").c_str(), F_OK) == 0)
        return;
    calls.setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

// Ends the box's process at once: nothing of the program's may run twice,
// its buffers and exit handlers included.
[[noreturn]] void EndBoxProcess(const BoxCalls& calls, int status) {
    calls._exit(status);
    __builtin_unreachable();  // _exit, called through a pointer that cannot say so
}

// The box's process: it goes when the program goes, so that a signal ending
// the program takes the box along. A fault of GTK's is reported by the line,
// and leaves no core file in the user's folder.
[[noreturn]] void RunBoxProcess(const BoxCalls& calls, pid_t program, const char* backends,
                                const std::string& prompt, int style, const std::string& title,
                                BoxProgress& progress) {
    calls.prctl(PR_SET_PDEATHSIG, SIGKILL);
    const rlimit noCore{0, 0};
    calls.setrlimit(RLIMIT_CORE, &noCore);
    if (calls.getppid() != program || !Silence(calls)) EndBoxProcess(calls, kBoxNotShown);
    KeepToSessionBus(calls);
    bool dismissed = false;
    try {
        dismissed = ShowGtkBox(backends, prompt, style, title, progress);
    } catch (...) {
        // Out of memory, say: whatever is raised here must not unwind into
        // the program's own code, which runs on in the other process.
    }
    EndBoxProcess(calls, dismissed ? kBoxDismissed : kBoxNotShown);
}

bool IsFault(int signal) {
    constexpr int kFaults[] = {SIGABRT, SIGTRAP, SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGSYS};
    return std::ranges::find(kFaults, signal) != std::end(kFaults);
}

// Whether the user has seen the box, from the way its process ended. Only a
// box that was shown can have been: a process that ends before that, even
// with status 0 (a GTK module's exit, say), showed nothing. After it was
// shown, GDK's own exit (the display went away) and a signal from outside
// close it as the user would; a fault or GTK's abort ends it before the user
// could be sure to have read it.
bool Seen(int status, bool shown) {
    if (!shown) return false;
    if (WIFEXITED(status)) return WEXITSTATUS(status) != kBoxNotShown;
    return !IsFault(WTERMSIG(status));
}

// Where the wait for the box's process stands.
enum class BoxWait : std::uint8_t { kRunning, kEnded, kLost, kTimedOut };

// One wait for the box's process; kLost where it cannot be waited for
// (ECHILD), which leaves `status` as it was.
BoxWait WaitOnce(const BoxCalls& calls, pid_t box, int options, int& status) {
    const pid_t reaped = calls.waitpid(box, &status, options);
    if (reaped == box) return BoxWait::kEnded;
    return reaped < 0 && errno != EINTR ? BoxWait::kLost : BoxWait::kRunning;
}

BoxWait AwaitEnd(const BoxCalls& calls, pid_t box, int& status) {
    BoxWait wait = BoxWait::kRunning;
    while (wait == BoxWait::kRunning) wait = WaitOnce(calls, box, 0, status);
    return wait;
}

// Seconds of the monotonic clock, which no change of the date moves.
double Now(const BoxCalls& calls) {
    timespec now{};
    calls.clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + (static_cast<double>(now.tv_nsec) / 1e9);
}

// Waits until the box is up or its process has ended. A box whose start
// takes no step in kStepSeconds is given up: its process is ended, and the
// user gets the line.
BoxWait AwaitShown(const BoxCalls& calls, pid_t box, const BoxProgress& progress, int& status) {
    int steps = progress.steps;
    double deadline = Now(calls) + kStepSeconds;
    while (!progress.shown) {
        if (const BoxWait wait = WaitOnce(calls, box, WNOHANG, status); wait != BoxWait::kRunning) return wait;
        if (progress.steps != steps) {
            steps = progress.steps;
            deadline = Now(calls) + kStepSeconds;
        } else if (Now(calls) >= deadline) {
            calls.kill(box, SIGKILL);
            AwaitEnd(calls, box, status);
            displayStalled = true;
            return BoxWait::kTimedOut;
        }
        const timespec look{0, kLookNanoseconds};
        calls.nanosleep(&look, nullptr);
    }
    return BoxWait::kRunning;
}

bool WaitForBox(const BoxCalls& calls, pid_t box, const BoxProgress& progress) {
    int status = 0;
    BoxWait wait = AwaitShown(calls, box, progress, status);
    if (wait == BoxWait::kRunning) wait = AwaitEnd(calls, box, status);
    switch (wait) {
        case BoxWait::kEnded: return Seen(status, progress.shown);
        case BoxWait::kLost: return progress.shown;
        default: return false;
    }
}

// Shows the box in a process of its own and waits for that to end; false
// when the box was not seen.
bool ShowBoxApart(const BoxCalls& calls, const char* backends, const std::string& prompt, int style,
                  const std::string& title) {
    // Shared with the box's process, which tells through it how far its start
    // has come.
    void* page = calls.mmap(nullptr, sizeof(BoxProgress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED) return false;
    auto* progress = new (page) BoxProgress();
    // A parent that ignores SIGCHLD would leave the box's end unknown.
    std::signal(SIGCHLD, SIG_DFL);
    const pid_t program = calls.getpid();
    const pid_t box = calls.fork();
    if (box == 0) RunBoxProcess(calls, program, backends, prompt, style, title, *progress);
    const bool seen = box > 0 && WaitForBox(calls, box, *progress);
    calls.munmap(page, sizeof(BoxProgress));
    return seen;
}

// False when no box was seen: no display named, or GTK could not show it.
bool ShowBox(const std::string& prompt, int style, const std::string& title) {
    // GTK is no library for a process with rights its user lacks: it reads
    // modules, themes and settings the user chooses.
    if (RunsWithBorrowedRights() || displayStalled) return false;
    BoxCalls calls{};
    if (!LookUpAll(calls)) return false;
    const char* backends = Backends(calls);
    return backends != nullptr && ShowBoxApart(calls, backends, prompt, style, title);
}

void WriteBoxLine(const std::string& prompt, const std::string& title) {
    // TRANSLATORS: the line that stands in for the box where none can be
    // shown: its title, then its text.
    const std::string line = Translated("%s: %s", {title, prompt}) + "\n";
    // A standard error that was closed at start holds /dev/null now: the
    // line would vanish without a failure.
    const int error = StandardErrorWasClosed() ? EBADF : system_file::WriteAll(STDERR_FILENO, line);
    if (error != 0) RaiseSystemError(error, Translated("Cannot show a message"));
}

}  // namespace

void MsgBox(const std::string& prompt, int style, const std::string& title) {
    if (!ShowBox(prompt, style, title)) WriteBoxLine(prompt, title);
}

}  // namespace host
