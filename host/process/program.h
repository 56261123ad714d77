#pragma once

#include <exception>

#include "host/errors/host_error.h"

namespace host {

// Exit status of a program that ended with the fatal error report.
inline constexpr int kFatalErrorStatus = 2;

// The number the fatal error report gives a failure that is not a host
// error (std::bad_alloc, say), which carries no number of its own; its source
// is AppTitle().
inline constexpr int kUnnumberedFailure = -1;

// The application's name, which the host gives its own failures as their
// source. The build sets it.
inline const char* AppTitle() { return HOST_APP_TITLE; }

// Makes the process fit to run whatever state it was started in: no signal
// that a write can raise ends it, and descriptors 0 to 2 are open.
void PrepareProcess();

// Raises host::HostError when the process runs with rights its user does not
// have (Linux: installed set-user-ID or set-group-ID by mistake): the file
// would be written, and the report shown, with another user's rights.
void RefuseBorrowedRights();

// Ends the program at once with `status`.
[[noreturn]] void End(int status);

// Shows an untrapped failure, a host error or any other exception, to the
// user and ends the program.
[[noreturn]] void EndWithFatalErrorReport(const std::exception& failure);

// Starts the program with `StartupForm`: creates it and raises its load event
// once. The load event is expected to end the program; a failure it leaves
// untrapped, a host error or any other exception, gets the fatal error report.
template <typename StartupForm>
[[noreturn]] void StartWith() {
    PrepareProcess();
    try {
        RefuseBorrowedRights();
        StartupForm form;
        form.Load();
    } catch (const std::exception& failure) {  // GCOVR_EXCL_BR_LINE: nothing raises any other kind
        EndWithFatalErrorReport(failure);
    }
    End(0);
}

}  // namespace host
