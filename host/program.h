#pragma once

#include "host/host_error.h"

namespace host {

// Exit status of a program that ended with the fatal error report.
inline constexpr int kFatalErrorStatus = 2;

// Ends the program at once with `status`.
[[noreturn]] void End(int status);

// Shows an untrapped failure to the user and ends the program.
[[noreturn]] void EndWithFatalErrorReport(const HostError& error);

// Starts the program with `StartupForm`: creates it and raises its load event
// once. The load event is expected to end the program; a failure it leaves
// untrapped gets the fatal error report.
template <typename StartupForm>
[[noreturn]] void StartWith() {
    try {
        StartupForm form;
        form.Load();
    } catch (const HostError& error) {
        EndWithFatalErrorReport(error);
    }
    End(0);
}

}  // namespace host
