#include <cstring>

#include "host/errors/host_error.h"
#include "host/errors/system_error.h"
#include "host/process/program.h"
#include "host/text/translation.h"

namespace host {

// The first failure sets up the user's language, so the system's text is in
// it as well; a successful run never gets this far. GNU strerror_r gives the
// same text as strerror, and the C++ runtime of GCC 14 imports it already
// (for std::system_error), so there it costs a start no import of its own.
void RaiseSystemError(int code, const std::string& what) {
    UseUserLanguage();
    char buffer[256];
    // TRANSLATORS: what failed, then the system's reason for it, as in
    // 'Cannot open "zof" for output: Is a directory'.
    throw HostError(code, Translated("%s: %s", {what, strerror_r(code, buffer, sizeof buffer)}), AppTitle());
}

}  // namespace host
