#pragma once

#include "host/box/box_calls_linux.h"

namespace host {

// With no session bus named, GLib and libdbus would start one for the box
// (dbus-launch --autolaunch), and AT-SPI its own daemons on it: five
// processes that outlive the program until the display closes. Where there
// is no bus, no screen reader listens either; the box's process names an
// address that reaches none. A bus at the runtime folder's usual place is the
// user's, and both libraries find it there themselves.
void KeepToSessionBus(const BoxCalls& calls);

}  // namespace host
