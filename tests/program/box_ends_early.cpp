// A GTK module (GTK_MODULES) that ends the box's process as GTK starts up,
// before any window exists, the way BOX_ENDS_EARLY says: "signal N" raises
// signal N, as the OOM killer or a session ending would; "exit N" ends the
// process with status N, as a library giving up would.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" __attribute__((visibility("default"))) void gtk_module_init(int* /*argc*/, char*** /*argv*/) {
    const char* how = std::getenv("BOX_ENDS_EARLY");
    char kind[16] = "";
    int number = 0;
    if (how == nullptr || std::sscanf(how, "%15s %d", kind, &number) != 2) return;
    if (std::strcmp(kind, "signal") == 0) {
        // Default action, whatever GTK or the program set up for it.
        std::signal(number, SIG_DFL);
        std::raise(number);
    }
    if (std::strcmp(kind, "exit") == 0) _exit(number);
}
