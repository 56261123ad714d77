// A GTK module whose start ends the process with status 0, as a broken
// accessibility or theme module may: GTK loads it (GTK_MODULES names it by
// path) while it sets up, before any window is shown.
#include <unistd.h>

extern "C" void gtk_module_init(int* /*argc*/, char*** /*argv*/) { _exit(0); }
