#include <dlfcn.h>
// gtk_message_dialog_set_image is deprecated, and still the way to show an icon.
#define GDK_DISABLE_DEPRECATION_WARNINGS
#include <gtk/gtk.h>
#include <unistd.h>

#include <string>

#include "host/message_box.h"
#include "host/system_error.h"
#include "host/system_file.h"
#include "host/translation.h"

// GTK is loaded only when a box is shown, so a run that shows none never pays
// for it. Its headers still type-check every call made through dlsym.
namespace host {
namespace {

struct Gtk {
    decltype(&gtk_init_check) init_check;
    decltype(&gtk_message_dialog_new) message_dialog_new;
    decltype(&gtk_window_set_title) window_set_title;
    decltype(&gtk_image_new_from_icon_name) image_new_from_icon_name;
    decltype(&gtk_message_dialog_set_image) message_dialog_set_image;
    decltype(&gtk_widget_show) widget_show;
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
           Bind(library, "gtk_image_new_from_icon_name", gtk.image_new_from_icon_name) &&
           Bind(library, "gtk_message_dialog_set_image", gtk.message_dialog_set_image) &&
           Bind(library, "gtk_widget_show", gtk.widget_show) &&
           Bind(library, "gtk_dialog_run", gtk.dialog_run) &&
           Bind(library, "gtk_widget_destroy", gtk.widget_destroy) &&
           Bind(library, "gtk_events_pending", gtk.events_pending) &&
           Bind(library, "gtk_main_iteration", gtk.main_iteration) &&
           gtk.init_check(nullptr, nullptr);
}

struct Icon {
    GtkMessageType type;
    const char* name;
};

Icon IconFor(int style) {
    switch (style & 0x70) {
        case kCritical: return {GTK_MESSAGE_ERROR, "dialog-error"};
        case kQuestion: return {GTK_MESSAGE_QUESTION, "dialog-question"};
        case kExclamation: return {GTK_MESSAGE_WARNING, "dialog-warning"};
        case kInformation: return {GTK_MESSAGE_INFO, "dialog-information"};
        default: return {GTK_MESSAGE_OTHER, nullptr};
    }
}

// GTK 3 message dialogs draw no icon of their own any more; the image is set
// by hand, through the one (deprecated) call that still places it.
void SetIcon(const Gtk& gtk, GtkWidget* box, const char* iconName) {
    if (iconName == nullptr) return;
    GtkWidget* image = gtk.image_new_from_icon_name(iconName, GTK_ICON_SIZE_DIALOG);
    gtk.message_dialog_set_image(reinterpret_cast<GtkMessageDialog*>(box), image);
    gtk.widget_show(image);
}

bool ShowGtkBox(const std::string& prompt, int style, const std::string& title) {
    Gtk gtk{};
    if (!LoadGtk(gtk)) return false;
    // The prompt goes in as an argument, never as the format: it quotes paths.
    const Icon icon = IconFor(style);
    GtkWidget* box = gtk.message_dialog_new(nullptr, GTK_DIALOG_MODAL, icon.type, GTK_BUTTONS_OK,
                                            "%s", prompt.c_str());
    SetIcon(gtk, box, icon.name);
    // Plain casts: GTK's checked-cast macros would call into GObject directly.
    gtk.window_set_title(reinterpret_cast<GtkWindow*>(box), title.c_str());
    gtk.dialog_run(reinterpret_cast<GtkDialog*>(box));
    gtk.widget_destroy(box);
    while (gtk.events_pending()) gtk.main_iteration();
    return true;
}

void WriteBoxLine(const std::string& prompt, const std::string& title) {
    const int error = system_file::WriteAll(STDERR_FILENO, title + ": " + prompt + "\n");
    if (error != 0) RaiseSystemError(error, Translated("Cannot show a message"));
}

}  // namespace

void MsgBox(const std::string& prompt, int style, const std::string& title) {
    if (!ShowGtkBox(prompt, style, title)) WriteBoxLine(prompt, title);
}

}  // namespace host
