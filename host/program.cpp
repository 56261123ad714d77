#include "host/program.h"

#include <cstdlib>
#include <string>

#include "host/message_box.h"

namespace host {

void End(int status) { std::exit(status); }

void EndWithFatalErrorReport(const HostError& error) {
    const std::string prompt = "fatal error " + std::to_string(error.Number()) + " - " +
                               error.Source() + ": " + error.Description();
    try {
        MsgBox(prompt, kCritical, AppTitle());
    } catch (const HostError&) {
        // Nowhere is left to report to; the exit status still tells.
    }
    End(kFatalErrorStatus);
}

}  // namespace host
