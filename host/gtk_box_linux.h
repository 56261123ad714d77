#pragma once

#include <string>

namespace host {

// Shows the message box with GTK, in this process, and returns once it is
// dismissed, closed, or destroyed by another client; false when GTK is not
// installed or reaches none of `backends` (GDK's names, in the order to try
// them), and nothing was shown. `shown` turns true once the box is on the
// screen.
bool ShowGtkBox(const char* backends, const std::string& prompt, int style, const std::string& title,
                volatile bool& shown);

}  // namespace host
