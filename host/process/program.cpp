#include "host/process/program.h"

#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "host/box/message_box.h"
#include "host/text/translation.h"

namespace host {

void End(int status) { std::exit(status); }

void EndWithFatalErrorReport(const std::exception& failure) {
    try {
        // Everything is built in here: the report's own strings may find no
        // memory either.
        // The compiler's test of &failure for null, one of the cast's
        // branches, is never taken: left out of the coverage count.
        const auto* error = dynamic_cast<const HostError*>(&failure);  // GCOVR_EXCL_BR_LINE
        const std::string number = std::to_string(error != nullptr ? error->Number() : kUnnumberedFailure);
        const std::string_view source = error != nullptr ? std::string_view(error->Source()) : AppTitle();
        // TRANSLATORS: the number, the source and the description, in this order.
        const std::string prompt = Translated("fatal error %s - %s: %s", {number, source, failure.what()});
        MsgBox(prompt, kCritical, AppTitle());
    } catch (...) {
        // Nowhere is left to report to (or no memory to say it with), or
        // whatever else went wrong in the report: the exit status still tells.
    }
    End(kFatalErrorStatus);
}

}  // namespace host
