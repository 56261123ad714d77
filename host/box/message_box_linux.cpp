#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>

#include "host/box/box_calls_linux.h"
#include "host/box/box_process_linux.h"
#include "host/box/box_progress_linux.h"
#include "host/box/box_wait_linux.h"
#include "host/box/message_box.h"
#include "host/errors/system_error.h"
#include "host/files/system_file.h"
#include "host/process/borrowed_rights_linux.h"
#include "host/process/standard_error_linux.h"
#include "host/text/translation.h"

// The box is shown by a process of its own. GTK can fail in ways no caller
// can catch: its own abort when it finds no descriptor, memory or thread to
// work with, a fault in a stack too small for it. Apart, such a failure only
// ends the box's process, and the program, untouched, still writes the line.
namespace host {
namespace {

// Set once a box did not come up in time: a display that stalled once
// stalls again, and the fatal report that may follow goes to the line at
// once.
bool displayStalled = false;

// The GDK backends to try, in GTK's own order (Wayland, then X11), among the
// displays named; null when none is. An unnamed display is never tried: GDK
// would fall back to a default socket that need not be the user's.
const char* Backends(const BoxCalls& calls) {
    const bool wayland = HasValue(calls, "WAYLAND_DISPLAY");
    const bool x11 = HasValue(calls, "DISPLAY");
    if (wayland && x11) return "wayland,x11";
    if (wayland) return "wayland";
    return x11 ? "x11" : nullptr;
}

// Shows the box in a process of its own, which reports its start down a
// pipe, and waits for that to end; false when the box was not seen.
bool ShowBoxApart(const BoxCalls& calls, const char* backends, const std::string& prompt, int style,
                  const std::string& title) {
    int reports[2];
    if (calls.pipe2(reports, O_CLOEXEC) != 0) return false;
    // A parent that ignores SIGCHLD would leave the box's end unknown.
    std::signal(SIGCHLD, SIG_DFL);
    const pid_t program = calls.getpid();
    const pid_t box = calls.fork();
    if (box == 0) {
        close(reports[0]);
        RunBoxProcess(calls, program, backends, prompt, style, title, BoxProgress{reports[1]});
    }
    // Only the box's process holds the write end now: its end is the pipe's.
    close(reports[1]);
    const BoxOutcome outcome = box > 0 ? WaitForBox(calls, box, reports[0]) : BoxOutcome::kNotSeen;
    close(reports[0]);
    if (outcome == BoxOutcome::kStalled) displayStalled = true;
    return outcome == BoxOutcome::kSeen;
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
