#include <cstring>

#include "host/host_error.h"
#include "host/program.h"
#include "host/system_error.h"
#include "host/translation.h"

namespace host {

// The first failure sets up the user's language, so strerror's text is in it
// as well; a successful run never gets this far.
void RaiseSystemError(int code, const std::string& what) {
    UseUserLanguage();
    // TRANSLATORS: what failed, then the system's reason for it, as in
    // 'Cannot open "zof" for output: Is a directory'.
    throw HostError(code, Translated("%s: %s", {what, std::strerror(code)}), AppTitle());
}

}  // namespace host
