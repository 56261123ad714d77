#include "host/gtk_box_linux.h"

#include <dlfcn.h>
// gtk_message_dialog_set_image is deprecated, and still the way to show an icon.
#define GDK_DISABLE_DEPRECATION_WARNINGS
#include <gtk/gtk.h>

#include "host/bind_linux.h"
#include "host/box_icon_linux.h"

// GTK is loaded only when a box is shown, so a run that shows none never pays
// for it. Its headers still type-check every call made through dlsym.
namespace host {
namespace {

struct Gtk {
    decltype(&gdk_set_allowed_backends) set_allowed_backends;
    decltype(&gtk_init_check) init_check;
    // clang checks the format only where the pointer itself says it is one.
    decltype(&gtk_message_dialog_new) message_dialog_new G_GNUC_PRINTF(5, 6);
    decltype(&gtk_window_set_title) window_set_title;
    decltype(&gtk_window_set_skip_taskbar_hint) window_set_skip_taskbar_hint;
    decltype(&gtk_window_present) window_present;
    decltype(&gtk_image_new_from_icon_name) image_new_from_icon_name;
    decltype(&gtk_image_set_pixel_size) image_set_pixel_size;
    decltype(&gtk_message_dialog_set_image) message_dialog_set_image;
    decltype(&gtk_widget_show) widget_show;
    decltype(&gtk_dialog_run) dialog_run;
    decltype(&gtk_widget_destroy) widget_destroy;
    decltype(&gtk_events_pending) events_pending;
    decltype(&gtk_main_iteration) main_iteration;
    decltype(&g_signal_connect_data) signal_connect_data;
    decltype(&g_object_ref) object_ref;
    decltype(&g_object_unref) object_unref;
    decltype(&g_locale_to_utf8) locale_to_utf8;
    decltype(&g_utf8_make_valid) utf8_make_valid;
    decltype(&g_free) free;
};

bool BindAll(void* library, Gtk& gtk) {
    return Bind(library, "gdk_set_allowed_backends", gtk.set_allowed_backends) &&
           Bind(library, "gtk_init_check", gtk.init_check) &&
           Bind(library, "gtk_message_dialog_new", gtk.message_dialog_new) &&
           Bind(library, "gtk_window_set_title", gtk.window_set_title) &&
           Bind(library, "gtk_window_set_skip_taskbar_hint", gtk.window_set_skip_taskbar_hint) &&
           Bind(library, "gtk_window_present", gtk.window_present) &&
           Bind(library, "gtk_image_new_from_icon_name", gtk.image_new_from_icon_name) &&
           Bind(library, "gtk_image_set_pixel_size", gtk.image_set_pixel_size) &&
           Bind(library, "gtk_message_dialog_set_image", gtk.message_dialog_set_image) &&
           Bind(library, "gtk_widget_show", gtk.widget_show) &&
           Bind(library, "gtk_dialog_run", gtk.dialog_run) &&
           Bind(library, "gtk_widget_destroy", gtk.widget_destroy) &&
           Bind(library, "gtk_events_pending", gtk.events_pending) &&
           Bind(library, "gtk_main_iteration", gtk.main_iteration) &&
           // GObject's and GLib's calls, found through GTK's own dependencies.
           Bind(library, "g_signal_connect_data", gtk.signal_connect_data) &&
           Bind(library, "g_object_ref", gtk.object_ref) && Bind(library, "g_object_unref", gtk.object_unref) &&
           Bind(library, "g_locale_to_utf8", gtk.locale_to_utf8) &&
           Bind(library, "g_utf8_make_valid", gtk.utf8_make_valid) && Bind(library, "g_free", gtk.free);
}

// GTK, ready to show a window; false when the library or its display is
// missing.
bool LoadGtk(const char* backends, Gtk& gtk) {
    decltype(&::dlopen) open_library = nullptr;
    if (!Bind(kLoadedLibraries, "dlopen", open_library)) return false;
    // Never closed: GTK cannot be unloaded safely once initialised.
    void* library = open_library("libgtk-3.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr || !BindAll(library, gtk)) return false;
    gtk.set_allowed_backends(backends);
    return gtk.init_check(nullptr, nullptr) != FALSE;
}

// The catalogs' texts and the C library's arrive in the locale's character
// set, and GTK draws UTF-8 only. Bytes that are no text in that set (a path,
// say) come out as U+FFFD rather than leaving the box empty.
std::string Utf8(const Gtk& gtk, const std::string& text) {
    gchar* converted = gtk.locale_to_utf8(text.c_str(), -1, nullptr, nullptr, nullptr);
    if (converted == nullptr) converted = gtk.utf8_make_valid(text.c_str(), -1);
    std::string result(converted);
    gtk.free(converted);
    return result;
}

constexpr int kDialogIconPixels = 48;

// GTK 3 message dialogs draw no icon of their own any more; the image is set
// by hand, through the one (deprecated) call that still places it.
void SetIcon(const Gtk& gtk, GtkWidget* box, const char* iconName) {
    if (iconName == nullptr) return;
    GtkWidget* image = gtk.image_new_from_icon_name(iconName, GTK_ICON_SIZE_DIALOG);
    // The dialog size's 48 pixels, whatever the theme has: where it has the
    // symbolic icon only (Debian 13's Adwaita), GTK would otherwise draw that
    // at its own 16.
    gtk.image_set_pixel_size(reinterpret_cast<GtkImage*>(image), kDialogIconPixels);
    gtk.message_dialog_set_image(reinterpret_cast<GtkMessageDialog*>(box), image);
    gtk.widget_show(image);
}

struct RunningBox {
    const Gtk& gtk;
    volatile bool& shown;
    bool destroyed;
};

void MarkDestroyed(GtkWidget* /*box*/, gpointer running) { static_cast<RunningBox*>(running)->destroyed = true; }

// Once on the screen, the box asks to be raised and focused again: a window
// manager that focuses no new window by itself still hears the request, and
// decides.
gboolean MarkShown(GtkWidget* box, GdkEvent* /*event*/, gpointer data) {
    auto* running = static_cast<RunningBox*>(data);
    if (!running->shown) {
        running->shown = true;
        running->gtk.window_present(reinterpret_cast<GtkWindow*>(box));
    }
    return FALSE;
}

// Runs the box until it is dismissed, closed or destroyed by another client.
// The reference held keeps the dialog's memory until the end, and its
// "destroy" tells whether it is still ours to destroy.
void RunBox(const Gtk& gtk, GtkWidget* box, volatile bool& shown) {
    RunningBox running{gtk, shown, false};
    gtk.object_ref(box);
    gtk.signal_connect_data(box, "destroy", G_CALLBACK(MarkDestroyed), &running, nullptr,
                            static_cast<GConnectFlags>(0));
    gtk.signal_connect_data(box, "map-event", G_CALLBACK(MarkShown), &running, nullptr,
                            static_cast<GConnectFlags>(0));
    // No parent window: like a message box with no owner it belongs in the
    // taskbar, raised and focused, where a user who lost it can find it.
    gtk.window_set_skip_taskbar_hint(reinterpret_cast<GtkWindow*>(box), FALSE);
    gtk.window_present(reinterpret_cast<GtkWindow*>(box));
    gtk.dialog_run(reinterpret_cast<GtkDialog*>(box));
    if (!running.destroyed) gtk.widget_destroy(box);
    gtk.object_unref(box);
    while (gtk.events_pending() != FALSE) gtk.main_iteration();
}

}  // namespace

bool ShowGtkBox(const char* backends, const std::string& prompt, int style, const std::string& title,
                volatile bool& shown) {
    Gtk gtk{};
    if (!LoadGtk(backends, gtk)) return false;
    // The prompt goes in as an argument, never as the format: it quotes paths.
    const BoxIcon icon = IconFor(style);
    GtkWidget* box = gtk.message_dialog_new(nullptr, GTK_DIALOG_MODAL, icon.type, GTK_BUTTONS_OK, "%s",
                                            Utf8(gtk, prompt).c_str());
    SetIcon(gtk, box, icon.name);
    // Plain casts: GTK's checked-cast macros would call into GObject directly.
    gtk.window_set_title(reinterpret_cast<GtkWindow*>(box), Utf8(gtk, title).c_str());
    RunBox(gtk, box, shown);
    return true;
}

}  // namespace host
