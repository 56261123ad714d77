#include "host/program.h"

#include <cstdlib>
#include <string>

#include "host/message_box.h"
#include "host/translation.h"

namespace host {

void End(int status) { std::exit(status); }

void EndWithFatalErrorReport(const HostError& error) {
    // TRANSLATORS: the number, the source and the description, in this order.
    const std::string prompt = Translated("fatal error %s - %s: %s",
                                          {std::to_string(error.Number()), error.Source(), error.Description()});
    try {
        MsgBox(prompt, kCritical, AppTitle());
    } catch (const HostError&) {
        // Nowhere is left to report to; the exit status still tells.
    }
    End(kFatalErrorStatus);
}

}  // namespace host
