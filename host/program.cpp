#include "host/program.h"

#include <cstdlib>
#include <exception>
#include <string>

#include "host/message_box.h"

namespace host {

void End(int status) { std::exit(status); }

void EndWithFatalErrorReport(const HostError& error) {
    try {
        const std::string prompt = "fatal error " + std::to_string(error.Number()) + " - " +
                                   error.Source() + ": " + error.Description();
        MsgBox(prompt, kCritical, AppTitle());
    } catch (const std::exception&) {
        // Nowhere is left to report to (or no memory to say it with); the
        // exit status still tells.
    }
    End(kFatalErrorStatus);
}

}  // namespace host
