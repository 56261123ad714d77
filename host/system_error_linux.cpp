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
    throw HostError(code, what + ": " + std::strerror(code), AppTitle());
}

}  // namespace host
