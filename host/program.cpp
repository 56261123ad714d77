#include "host/program.h"

#include <cstdlib>
#include <exception>
#include <string>

#include "host/message_box.h"
#include "host/translation.h"

namespace host {

void End(int status) { std::exit(status); }

void EndWithFatalErrorReport(const HostError& error) {
    try {
        // TRANSLATORS: the number, the source and the description, in this order.
        const std::string prompt = Translated("fatal error %s - %s: %s",
                                              {std::to_string(error.Number()), error.Source(), error.Description()});
        MsgBox(prompt, kCritical, AppTitle());
    } catch (const std::exception&) {
        // Nowhere is left to report to (or no memory to say it with); the
        // exit status still tells.
    }
    End(kFatalErrorStatus);
}

}  // namespace host
