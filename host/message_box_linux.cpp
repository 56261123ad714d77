#include <dlfcn.h>
#include <fcntl.h>
// gtk_message_dialog_set_image is deprecated, and still the way to show an icon.
#define GDK_DISABLE_DEPRECATION_WARNINGS
#include <gtk/gtk.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "host/bind_linux.h"
#include "host/box_icon_linux.h"
#include "host/message_box.h"
#include "host/standard_error_linux.h"
#include "host/system_error.h"
#include "host/system_file.h"
#include "host/translation.h"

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
    decltype(&gtk_message_dialog_set_image) message_dialog_set_image;
    decltype(&gtk_widget_show) widget_show;
    decltype(&gtk_dialog_run) dialog_run;
    decltype(&gtk_widget_destroy) widget_destroy;
    decltype(&gtk_events_pending) events_pending;
    decltype(&gtk_main_iteration) main_iteration;
    decltype(&g_signal_connect_data) signal_connect_data;
    decltype(&g_object_ref) object_ref;
    decltype(&g_object_unref) object_unref;
};

bool BindAll(void* library, Gtk& gtk) {
    return Bind(library, "gdk_set_allowed_backends", gtk.set_allowed_backends) &&
           Bind(library, "gtk_init_check", gtk.init_check) &&
           Bind(library, "gtk_message_dialog_new", gtk.message_dialog_new) &&
           Bind(library, "gtk_window_set_title", gtk.window_set_title) &&
           Bind(library, "gtk_window_set_skip_taskbar_hint", gtk.window_set_skip_taskbar_hint) &&
           Bind(library, "gtk_window_present", gtk.window_present) &&
           Bind(library, "gtk_image_new_from_icon_name", gtk.image_new_from_icon_name) &&
           Bind(library, "gtk_message_dialog_set_image", gtk.message_dialog_set_image) &&
           Bind(library, "gtk_widget_show", gtk.widget_show) &&
           Bind(library, "gtk_dialog_run", gtk.dialog_run) &&
           Bind(library, "gtk_widget_destroy", gtk.widget_destroy) &&
           Bind(library, "gtk_events_pending", gtk.events_pending) &&
           Bind(library, "gtk_main_iteration", gtk.main_iteration) &&
           // GObject's calls, found through GTK's own dependencies.
           Bind(library, "g_signal_connect_data", gtk.signal_connect_data) &&
           Bind(library, "g_object_ref", gtk.object_ref) && Bind(library, "g_object_unref", gtk.object_unref);
}

// The C library's calls that only showing a box needs.
struct BoxCalls {
    decltype(&::getenv) get_env;
    decltype(&::dlopen) open_library;
    decltype(&::dup2) duplicate_to;
};

bool BindAll(BoxCalls& calls) {
    return Bind(kLoadedLibraries, "getenv", calls.get_env) &&
           Bind(kLoadedLibraries, "dlopen", calls.open_library) &&
           Bind(kLoadedLibraries, "dup2", calls.duplicate_to);
}

// Only a named display is tried: without one GTK would try its other
// backends, one of them an abstract socket any local user can listen on.
bool DisplayNamed(const BoxCalls& calls) {
    constexpr const char* kNames[] = {"DISPLAY", "WAYLAND_DISPLAY"};
    return std::ranges::any_of(kNames, [&calls](const char* name) {
        const char* value = calls.get_env(name);
        return value != nullptr && *value != '\0';
    });
}

// GTK, ready to show a window; false when the library or its display is
// missing.
bool LoadGtk(const BoxCalls& calls, Gtk& gtk) {
    // Never closed: GTK cannot be unloaded safely once initialised.
    void* library = calls.open_library("libgtk-3.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr || !BindAll(library, gtk)) return false;
    gtk.set_allowed_backends("x11,wayland");
    return gtk.init_check(nullptr, nullptr) != FALSE;
}

// Standard error points at /dev/null for as long as this lives. Xlib, GDK and
// GLib write to it on their own (authorisation, criticals, a lost display),
// and the user must see our one line and nothing else.
class QuietStandardError {
public:
    explicit QuietStandardError(const BoxCalls& calls)
        : calls_(calls), saved_(fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1)) {
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) calls_.duplicate_to(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStandardError() {
        if (saved_ < 0) return;
        calls_.duplicate_to(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    const BoxCalls& calls_;
    int saved_;
};

// GTK 3 message dialogs draw no icon of their own any more; the image is set
// by hand, through the one (deprecated) call that still places it.
void SetIcon(const Gtk& gtk, GtkWidget* box, const char* iconName) {
    if (iconName == nullptr) return;
    GtkWidget* image = gtk.image_new_from_icon_name(iconName, GTK_ICON_SIZE_DIALOG);
    gtk.message_dialog_set_image(reinterpret_cast<GtkMessageDialog*>(box), image);
    gtk.widget_show(image);
}

void MarkDestroyed(GtkWidget* /*box*/, gpointer destroyed) { *static_cast<bool*>(destroyed) = true; }

// Runs the box until it is dismissed, closed or destroyed by another client.
// The reference held keeps the dialog's memory until the end, and its
// "destroy" tells whether it is still ours to destroy.
void RunBox(const Gtk& gtk, GtkWidget* box) {
    bool destroyed = false;
    gtk.object_ref(box);
    gtk.signal_connect_data(box, "destroy", G_CALLBACK(MarkDestroyed), &destroyed, nullptr,
                            static_cast<GConnectFlags>(0));
    // No parent window: like a message box with no owner it belongs in the
    // taskbar, raised and focused, where a user who lost it can find it.
    gtk.window_set_skip_taskbar_hint(reinterpret_cast<GtkWindow*>(box), FALSE);
    gtk.window_present(reinterpret_cast<GtkWindow*>(box));
    gtk.dialog_run(reinterpret_cast<GtkDialog*>(box));
    if (!destroyed) gtk.widget_destroy(box);
    gtk.object_unref(box);
    while (gtk.events_pending() != FALSE) gtk.main_iteration();
}

bool ShowGtkBox(const std::string& prompt, int style, const std::string& title) {
    BoxCalls calls{};
    if (!BindAll(calls) || !DisplayNamed(calls)) return false;
    const QuietStandardError quiet(calls);
    Gtk gtk{};
    if (!LoadGtk(calls, gtk)) return false;
    // The prompt goes in as an argument, never as the format: it quotes paths.
    const BoxIcon icon = IconFor(style);
    GtkWidget* box = gtk.message_dialog_new(nullptr, GTK_DIALOG_MODAL, icon.type, GTK_BUTTONS_OK,
                                            "%s", prompt.c_str());
    SetIcon(gtk, box, icon.name);
    // Plain casts: GTK's checked-cast macros would call into GObject directly.
    gtk.window_set_title(reinterpret_cast<GtkWindow*>(box), title.c_str());
    RunBox(gtk, box);
    return true;
}

void WriteBoxLine(const std::string& prompt, const std::string& title) {
    // A standard error that was closed at start holds /dev/null now: the
    // line would vanish without a failure.
    const int error = StandardErrorWasClosed() ? EBADF
                                               : system_file::WriteAll(STDERR_FILENO, title + ": " + prompt + "\n");
    if (error != 0) RaiseSystemError(error, Translated("Cannot show a message"));
}

}  // namespace

void MsgBox(const std::string& prompt, int style, const std::string& title) {
    if (!ShowGtkBox(prompt, style, title)) WriteBoxLine(prompt, title);
}

}  // namespace host
