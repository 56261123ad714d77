#pragma once

#include <string>

namespace host {

// What the box's process tells through memory it shares with the program:
// how many steps of its start it has taken (GTK loaded, the display reached,
// the box made), and that the box is on the screen.
struct BoxProgress {
    volatile int steps = 0;
    volatile bool shown = false;
};

// Shows the message box with GTK, in this process, and returns once it is
// dismissed, closed, or destroyed by another client; false when GTK is not
// installed or reaches none of `backends` (GDK's names, in the order to try
// them), and nothing was shown. `progress` follows the box's start.
bool ShowGtkBox(const char* backends, const std::string& prompt, int style, const std::string& title,
                BoxProgress& progress);

}  // namespace host
