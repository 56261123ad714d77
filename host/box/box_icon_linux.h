#pragma once

#include <gtk/gtk.h>

namespace host {

// The icon that a message box style names, as GTK shows it. `name` is null
// for a style that names none.
struct BoxIcon {
    GtkMessageType type;
    const char* name;
};

BoxIcon IconFor(int style);

}  // namespace host
