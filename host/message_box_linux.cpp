#include <fcntl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <iterator>
#include <new>
#include <string>

#include "host/bind_linux.h"
#include "host/gtk_box_linux.h"
#include "host/message_box.h"
#include "host/standard_error_linux.h"
#include "host/system_error.h"
#include "host/system_file.h"
#include "host/translation.h"

// The box is shown by a process of its own. GTK can fail in ways no caller
// can catch: its own abort when it finds no descriptor, memory or thread to
// work with, a fault in a stack too small for it. Apart, such a failure only
// ends the box's process, and the program, untouched, still writes the line.
namespace host {
namespace {

// The box's process ends with one of these, or by GTK's own exit or a signal.
constexpr int kBoxDismissed = 0;
constexpr int kBoxNotShown = 3;

// The C library's calls that only showing a box needs.
struct BoxCalls {
    decltype(&::getenv) get_env;
    decltype(&::dup2) duplicate_to;
    decltype(&::mmap) map;
    decltype(&::munmap) unmap;
    decltype(&::fork) fork;
    decltype(&::waitpid) wait_for;
    decltype(&::prctl) process_control;
    decltype(&::getpid) process_id;
    decltype(&::getppid) parent_process_id;
    decltype(&::_exit) exit_now;
    decltype(&::setrlimit) set_limit;
};

bool BindAll(BoxCalls& calls) {
    return Bind(kLoadedLibraries, "getenv", calls.get_env) && Bind(kLoadedLibraries, "dup2", calls.duplicate_to) &&
           Bind(kLoadedLibraries, "mmap", calls.map) && Bind(kLoadedLibraries, "munmap", calls.unmap) &&
           Bind(kLoadedLibraries, "fork", calls.fork) && Bind(kLoadedLibraries, "waitpid", calls.wait_for) &&
           Bind(kLoadedLibraries, "prctl", calls.process_control) &&
           Bind(kLoadedLibraries, "getpid", calls.process_id) &&
           Bind(kLoadedLibraries, "getppid", calls.parent_process_id) &&
           Bind(kLoadedLibraries, "_exit", calls.exit_now) && Bind(kLoadedLibraries, "setrlimit", calls.set_limit);
}

bool Named(const BoxCalls& calls, const char* variable) {
    const char* value = calls.get_env(variable);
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
    const bool silenced = calls.duplicate_to(null, STDOUT_FILENO) >= 0 && calls.duplicate_to(null, STDERR_FILENO) >= 0;
    close(null);
    return silenced;
}

// Ends the box's process at once: nothing of the program's may run twice,
// its buffers and exit handlers included.
[[noreturn]] void EndBoxProcess(const BoxCalls& calls, int status) {
    calls.exit_now(status);
    __builtin_unreachable();  // _exit, called through a pointer that cannot say so
}

// The box's process: it goes when the program goes, so that a signal ending
// the program takes the box along. A fault of GTK's is reported by the line,
// and leaves no core file in the user's folder.
[[noreturn]] void RunBoxProcess(const BoxCalls& calls, pid_t program, const char* backends,
                                const std::string& prompt, int style, const std::string& title, volatile bool& shown) {
    calls.process_control(PR_SET_PDEATHSIG, SIGKILL);
    const rlimit noCore{0, 0};
    calls.set_limit(RLIMIT_CORE, &noCore);
    if (calls.parent_process_id() != program || !Silence(calls)) EndBoxProcess(calls, kBoxNotShown);
    bool dismissed = false;
    try {
        dismissed = ShowGtkBox(backends, prompt, style, title, shown);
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

bool WaitForBox(const BoxCalls& calls, pid_t box, const volatile bool& shown) {
    int status = 0;
    while (calls.wait_for(box, &status, 0) < 0)
        if (errno != EINTR) return shown;
    return Seen(status, shown);
}

// Shows the box in a process of its own and waits for that to end; false
// when the box was not seen.
bool ShowBoxApart(const BoxCalls& calls, const char* backends, const std::string& prompt, int style,
                  const std::string& title) {
    // Shared with the box's process, which tells through it that the box is
    // on the screen.
    void* page = calls.map(nullptr, sizeof(bool), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED) return false;
    auto* shown = new (page) volatile bool(false);
    // A parent that ignores SIGCHLD would leave the box's end unknown.
    std::signal(SIGCHLD, SIG_DFL);
    const pid_t program = calls.process_id();
    const pid_t box = calls.fork();
    if (box == 0) RunBoxProcess(calls, program, backends, prompt, style, title, *shown);
    const bool seen = box > 0 && WaitForBox(calls, box, *shown);
    calls.unmap(page, sizeof(bool));
    return seen;
}

// False when no box was seen: no display named, or GTK could not show it.
bool ShowBox(const std::string& prompt, int style, const std::string& title) {
    BoxCalls calls{};
    if (!BindAll(calls)) return false;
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
