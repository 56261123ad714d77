#include <dlfcn.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "host/host_error.h"
#include "host/message_box.h"
#include "host/posix_io.h"

// GTK is loaded only when a box is shown, so a run that shows none never pays
// for it. Its headers still type-check every call made through dlsym.
namespace host {
namespace {

struct Gtk {
    decltype(&gtk_init_check) init_check;
    decltype(&gtk_message_dialog_new) message_dialog_new;
    decltype(&gtk_window_set_title) window_set_title;
    decltype(&gtk_dialog_run) dialog_run;
    decltype(&gtk_widget_destroy) widget_destroy;
    decltype(&gtk_events_pending) events_pending;
    decltype(&gtk_main_iteration) main_iteration;
};

template <typename Function>
bool Bind(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// GTK, ready to show a window; false when the library or a display is missing.
bool LoadGtk(Gtk& gtk) {
    // Never closed: GTK cannot be unloaded safely once initialised.
    void* library = dlopen("libgtk-3.so.0", RTLD_NOW | RTLD_LOCAL);
    return library != nullptr && Bind(library, "gtk_init_check", gtk.init_check) &&
           Bind(library, "gtk_message_dialog_new", gtk.message_dialog_new) &&
           Bind(library, "gtk_window_set_title", gtk.window_set_title) &&
           Bind(library, "gtk_dialog_run", gtk.dialog_run) &&
           Bind(library, "gtk_widget_destroy", gtk.widget_destroy) &&
           Bind(library, "gtk_events_pending", gtk.events_pending) &&
           Bind(library, "gtk_main_iteration", gtk.main_iteration) &&
           gtk.init_check(nullptr, nullptr);
}

GtkMessageType IconFor(int style) {
    switch (style & 0x70) {
        case kCritical: return GTK_MESSAGE_ERROR;
        case kQuestion: return GTK_MESSAGE_QUESTION;
        case kExclamation: return GTK_MESSAGE_WARNING;
        case kInformation: return GTK_MESSAGE_INFO;
        default: return GTK_MESSAGE_OTHER;
    }
}

bool ShowGtkBox(const std::string& prompt, int style, const std::string& title) {
    Gtk gtk{};
    if (!LoadGtk(gtk)) return false;
    // The prompt goes in as an argument, never as the format: it quotes paths.
    GtkWidget* box = gtk.message_dialog_new(nullptr, GTK_DIALOG_MODAL, IconFor(style),
                                            GTK_BUTTONS_OK, "%s", prompt.c_str());
    // Plain casts: GTK's checked-cast macros would call into GObject directly.
    gtk.window_set_title(reinterpret_cast<GtkWindow*>(box), title.c_str());
    gtk.dialog_run(reinterpret_cast<GtkDialog*>(box));
    gtk.widget_destroy(box);
    while (gtk.events_pending()) gtk.main_iteration();
    return true;
}

void WriteBoxLine(const std::string& prompt, const std::string& title) {
    const int error = WriteAll(STDERR_FILENO, title + ": " + prompt + "\n");
    if (error != 0)
        throw HostError(error, std::string("Cannot show a message: ") + std::strerror(error),
                        AppTitle());
}

}  // namespace

void MsgBox(const std::string& prompt, int style, const std::string& title) {
    if (!ShowGtkBox(prompt, style, title)) WriteBoxLine(prompt, title);
}

}  // namespace host
