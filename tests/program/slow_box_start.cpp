// A GTK module (GTK_MODULES) that slows the box's start as SLOW_BOX_START
// says, "A,B": A seconds while GTK starts up, before the display counts as
// reached, then B seconds in the first turn of the box's main loop, before
// the box can be shown, as a display that answers late at every step would.
#include <glib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

unsigned pauseBeforeShown = 0;

gboolean PauseOnce(gpointer /*data*/) {
    sleep(pauseBeforeShown);
    return G_SOURCE_REMOVE;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void gtk_module_init(int* /*argc*/, char*** /*argv*/) {
    const char* how = std::getenv("SLOW_BOX_START");
    unsigned pauseInStart = 0;
    if (how == nullptr || std::sscanf(how, "%u,%u", &pauseInStart, &pauseBeforeShown) != 2) return;
    sleep(pauseInStart);
    // Ahead of the window system's events, the map among them.
    g_idle_add_full(G_PRIORITY_HIGH, PauseOnce, nullptr, nullptr);
}
