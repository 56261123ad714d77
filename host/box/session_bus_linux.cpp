/*
 * Disables the session bus through the environment unless an address is named or a bus file
 * exists.
 */
#include "host/box/session_bus_linux.h"

#include <string>

namespace host {

void KeepToSessionBus(const BoxCalls& calls) {
    if (HasValue(calls, "DBUS_SESSION_BUS_ADDRESS")) return;
    const char* runtime = calls.getenv("XDG_RUNTIME_DIR");
    // With /run/user/1000 this checks /run/user/1000/bus; a relative folder counts as none.
    if (runtime != nullptr && *runtime == '/' && calls.access((std::string(runtime) + "/bus").c_str(), F_OK) == 0)
        return;
    calls.setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

}  // namespace host
