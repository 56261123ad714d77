#include "host/box/box_process_linux.h"

#include <csignal>

#include "host/box/box_seen_linux.h"
#include "host/box/gtk_box_linux.h"
#include "host/box/session_bus_linux.h"

namespace host {
namespace {

// Xlib, GDK and GLib write to standard output and error on their own
// (authorisation, criticals, "Bail out!" before an abort); the user must see
// the program's one line and nothing else. False where /dev/null cannot be
// opened: GTK cannot be kept quiet, nor, most likely, run.
bool SilenceStandardOutput(const BoxCalls& calls) {
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0) return false;
    const bool silenced = calls.dup2(null, STDOUT_FILENO) >= 0 && calls.dup2(null, STDERR_FILENO) >= 0;
    close(null);
    return silenced;
}

// Ends the box's process at once: nothing of the program's may run twice,
// its buffers and exit handlers included.
[[noreturn]] void EndBoxProcess(const BoxCalls& calls, int status) {
    calls._exit(status);
    __builtin_unreachable();  // _exit, called through a pointer that cannot say so
}

}  // namespace

// It goes when the program goes, so that a signal ending the program takes
// the box along. A fault of GTK's is reported by the line, and leaves no core
// file in the user's folder.
void RunBoxProcess(const BoxCalls& calls, pid_t program, const char* backends, const std::string& prompt,
                   int style, const std::string& title, const BoxProgress& progress) {
    calls.prctl(PR_SET_PDEATHSIG, SIGKILL);
    const rlimit noCore{0, 0};
    calls.setrlimit(RLIMIT_CORE, &noCore);
    if (calls.getppid() != program || !SilenceStandardOutput(calls)) EndBoxProcess(calls, kBoxNotShown);
    KeepToSessionBus(calls);
    bool answered = false;
    try {
        answered = ShowGtkBox(backends, prompt, style, title, progress);
    } catch (...) {
        // Out of memory, say: whatever is raised here must not unwind into
        // the program's own code, which runs on in the other process.
    }
    EndBoxProcess(calls, answered ? kBoxAnswered : kBoxNotShown);
}

}  // namespace host
