#pragma once

#include <string>

#include "host/box/box_progress_linux.h"

namespace host {

// Shows the message box with GTK, in this process, and returns once it is
// dismissed, closed, or destroyed by another client: true when the user
// answered it; false when another client destroyed it, or GTK is not
// installed or reaches none of `backends` (GDK's names, in the order to try
// them) and nothing was shown. `progress` follows the box's start.
bool ShowGtkBox(const char* backends, const std::string& prompt, int style, const std::string& title,
                const BoxProgress& progress);

}  // namespace host
