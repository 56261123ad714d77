#include <cstring>

#include "host/host_error.h"
#include "host/program.h"
#include "host/system_error.h"

namespace host {

// The program never sets a locale, so the text is always the English one.
void RaiseSystemError(int code, const std::string& what) {
    throw HostError(code, what + ": " + std::strerror(code), AppTitle());
}

}  // namespace host
