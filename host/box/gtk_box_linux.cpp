#include "host/box/gtk_box_linux.h"

#include <dlfcn.h>
// gtk_message_dialog_set_image is deprecated, and still the way to show an icon.
#define GDK_DISABLE_DEPRECATION_WARNINGS
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <string>

#include "host/box/box_icon_linux.h"
#include "host/box/silent_bus_linux.h"
#include "host/libc/libc_lookup_linux.h"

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
    decltype(&gtk_window_present_with_time) window_present_with_time;
    decltype(&gtk_window_set_icon_name) window_set_icon_name;
    decltype(&gtk_window_set_keep_above) window_set_keep_above;
    decltype(&gtk_icon_theme_get_default) icon_theme_get_default;
    decltype(&gtk_icon_theme_append_search_path) icon_theme_append_search_path;
    decltype(&gtk_widget_realize) widget_realize;
    decltype(&gtk_widget_get_window) widget_get_window;
    decltype(&gtk_widget_get_display) widget_get_display;
    decltype(&gtk_widget_get_accessible) widget_get_accessible;
    decltype(&atk_object_set_name) accessible_set_name;
    decltype(&gdk_x11_window_get_type) x11_window_get_type;
    decltype(&gdk_x11_get_server_time) x11_get_server_time;
    decltype(&gdk_x11_display_get_user_time) x11_display_get_user_time;
    decltype(&gdk_x11_window_set_user_time) x11_window_set_user_time;
    decltype(&g_type_check_instance_is_a) type_check_instance_is_a;
    decltype(&g_get_monotonic_time) get_monotonic_time;
    decltype(&g_set_prgname) set_program_name;
    decltype(&g_file_read_link) file_read_link;
    decltype(&gtk_image_new_from_icon_name) image_new_from_icon_name;
    decltype(&gtk_message_dialog_set_image) message_dialog_set_image;
    decltype(&gtk_widget_show) widget_show;
    decltype(&gtk_dialog_run) dialog_run;
    decltype(&gtk_dialog_get_widget_for_response) dialog_get_widget_for_response;
    decltype(&gtk_widget_destroy) widget_destroy;
    decltype(&gtk_widget_add_tick_callback) widget_add_tick_callback;
    decltype(&gdk_frame_clock_get_history_start) frame_clock_get_history_start;
    decltype(&gdk_frame_clock_get_frame_counter) frame_clock_get_frame_counter;
    decltype(&gdk_frame_clock_get_timings) frame_clock_get_timings;
    decltype(&gdk_frame_timings_get_complete) frame_timings_get_complete;
    decltype(&gtk_widget_set_sensitive) widget_set_sensitive;
    decltype(&gtk_widget_grab_focus) widget_grab_focus;
    decltype(&g_timeout_add) timeout_add;
    decltype(&g_source_remove) source_remove;
    decltype(&gtk_events_pending) events_pending;
    decltype(&gtk_main_iteration) main_iteration;
    decltype(&g_signal_connect_data) signal_connect_data;
    decltype(&g_object_ref) object_ref;
    decltype(&g_object_unref) object_unref;
    decltype(&g_locale_to_utf8) locale_to_utf8;
    decltype(&g_utf8_make_valid) utf8_make_valid;
    decltype(&g_free) free;
    // When the library was loaded, by g_get_monotonic_time: about the box's
    // start.
    std::int64_t loadedAt = 0;
};

bool LookUpAll(void* library, Gtk& gtk) {
    return LookUp(library, "gdk_set_allowed_backends", gtk.set_allowed_backends) &&
           LookUp(library, "gtk_init_check", gtk.init_check) &&
           LookUp(library, "gtk_message_dialog_new", gtk.message_dialog_new) &&
           LookUp(library, "gtk_window_set_title", gtk.window_set_title) &&
           LookUp(library, "gtk_window_set_skip_taskbar_hint", gtk.window_set_skip_taskbar_hint) &&
           LookUp(library, "gtk_window_present_with_time", gtk.window_present_with_time) &&
           LookUp(library, "gtk_window_set_icon_name", gtk.window_set_icon_name) &&
           LookUp(library, "gtk_window_set_keep_above", gtk.window_set_keep_above) &&
           LookUp(library, "gtk_icon_theme_get_default", gtk.icon_theme_get_default) &&
           LookUp(library, "gtk_icon_theme_append_search_path", gtk.icon_theme_append_search_path) &&
           LookUp(library, "gtk_widget_realize", gtk.widget_realize) &&
           LookUp(library, "gtk_widget_get_window", gtk.widget_get_window) &&
           LookUp(library, "gtk_widget_get_display", gtk.widget_get_display) &&
           LookUp(library, "gtk_widget_get_accessible", gtk.widget_get_accessible) &&
           // ATK's and GDK's X11 calls, found through GTK's own dependencies.
           LookUp(library, "atk_object_set_name", gtk.accessible_set_name) &&
           LookUp(library, "gdk_x11_window_get_type", gtk.x11_window_get_type) &&
           LookUp(library, "gdk_x11_get_server_time", gtk.x11_get_server_time) &&
           LookUp(library, "gdk_x11_display_get_user_time", gtk.x11_display_get_user_time) &&
           LookUp(library, "gdk_x11_window_set_user_time", gtk.x11_window_set_user_time) &&
           LookUp(library, "gtk_image_new_from_icon_name", gtk.image_new_from_icon_name) &&
           LookUp(library, "gtk_message_dialog_set_image", gtk.message_dialog_set_image) &&
           LookUp(library, "gtk_widget_show", gtk.widget_show) &&
           LookUp(library, "gtk_dialog_run", gtk.dialog_run) &&
           LookUp(library, "gtk_dialog_get_widget_for_response", gtk.dialog_get_widget_for_response) &&
           LookUp(library, "gtk_widget_destroy", gtk.widget_destroy) &&
           LookUp(library, "gtk_widget_add_tick_callback", gtk.widget_add_tick_callback) &&
           LookUp(library, "gdk_frame_clock_get_history_start", gtk.frame_clock_get_history_start) &&
           LookUp(library, "gdk_frame_clock_get_frame_counter", gtk.frame_clock_get_frame_counter) &&
           LookUp(library, "gdk_frame_clock_get_timings", gtk.frame_clock_get_timings) &&
           LookUp(library, "gdk_frame_timings_get_complete", gtk.frame_timings_get_complete) &&
           LookUp(library, "gtk_widget_set_sensitive", gtk.widget_set_sensitive) &&
           LookUp(library, "gtk_widget_grab_focus", gtk.widget_grab_focus) &&
           LookUp(library, "gtk_events_pending", gtk.events_pending) &&
           LookUp(library, "gtk_main_iteration", gtk.main_iteration) &&
           // GObject's and GLib's calls, found through GTK's own dependencies.
           LookUp(library, "g_signal_connect_data", gtk.signal_connect_data) &&
           LookUp(library, "g_object_ref", gtk.object_ref) && LookUp(library, "g_object_unref", gtk.object_unref) &&
           LookUp(library, "g_locale_to_utf8", gtk.locale_to_utf8) &&
           LookUp(library, "g_utf8_make_valid", gtk.utf8_make_valid) && LookUp(library, "g_free", gtk.free) &&
           LookUp(library, "g_type_check_instance_is_a", gtk.type_check_instance_is_a) &&
           LookUp(library, "g_get_monotonic_time", gtk.get_monotonic_time) &&
           LookUp(library, "g_set_prgname", gtk.set_program_name) &&
           LookUp(library, "g_timeout_add", gtk.timeout_add) && LookUp(library, "g_source_remove", gtk.source_remove) &&
           LookUp(library, "g_file_read_link", gtk.file_read_link);
}

// The C library's call that loads GTK.
struct LoaderCalls {
#define GTK_LOADER_CALL HOST_LIBC_MEMBER
#include "host/libc/libc_calls.def"
};

bool LookUpAll(LoaderCalls& calls) {
#define GTK_LOADER_CALL HOST_LIBC_LOOKUP
#include "host/libc/libc_calls.def"
    return true;
}

// GTK, ready to show a window; false when the library or its display is
// missing.
bool LoadGtk(const char* backends, Gtk& gtk, const BoxProgress& progress) {
    LoaderCalls calls{};
    if (!LookUpAll(calls)) return false;
    // Never closed: GTK cannot be unloaded safely once initialised.
    void* library = calls.dlopen("libgtk-3.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr || !LookUpAll(library, gtk)) return false;
    gtk.loadedAt = gtk.get_monotonic_time();
    progress.Step();
    LeaveSilentSessionBus(library);
    // The application id on Wayland, the class on X11: whatever the program
    // file is called, the name of its desktop entry, which gives the icon.
    gtk.set_program_name(HOST_APP_ID);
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

// GTK 3 message dialogs draw no icon of their own any more; the image is set
// by hand, through the one (deprecated) call that still places it.
void SetIcon(const Gtk& gtk, GtkWidget* box, const char* iconName) {
    if (iconName == nullptr) return;
    GtkWidget* image = gtk.image_new_from_icon_name(iconName, GTK_ICON_SIZE_DIALOG);
    gtk.message_dialog_set_image(reinterpret_cast<GtkMessageDialog*>(box), image);
    gtk.widget_show(image);
}

// The program's own icon in the window's title bar and task list, from the
// icon theme: installed, in the hicolor theme of the prefix's share/icons;
// in the build tree, in share/icons beside the program.
void SetWindowIcon(const Gtk& gtk, GtkWidget* box) {
    GtkIconTheme* theme = gtk.icon_theme_get_default();
    if (gchar* program = gtk.file_read_link("/proc/self/exe", nullptr); program != nullptr) {
        const std::string path(program);
        gtk.free(program);
        const std::string directory = path.substr(0, path.rfind('/'));
        for (const char* relative : {"/../share/icons", "/share/icons"})
            gtk.icon_theme_append_search_path(theme, (directory + relative).c_str());
    }
    gtk.window_set_icon_name(reinterpret_cast<GtkWindow*>(box), HOST_ICON_NAME);
}

// A screen reader announces a dialog by its accessible name, which GTK makes
// "Warning" or "Error" from the icon. The title, which holds the error number
// and the source the user is asked to quote, goes there instead, as a
// message box's title does on Windows.
void NameForScreenReaders(const Gtk& gtk, GtkWidget* box, const std::string& title) {
    if (AtkObject* accessible = gtk.widget_get_accessible(box); accessible != nullptr)
        gtk.accessible_set_name(accessible, title.c_str());
}

// How long before the program's start a launcher may have been clicked:
// a loaded machine takes seconds from the click to the start.
constexpr guint32 kLaunchMilliseconds = 10'000;

// The time the box asks the window manager to activate it with. A time of 0
// would override the manager's focus-stealing protection (mutter calls such
// a client buggy); the launcher's, where it started the program with startup
// notification, or else the X server's own clock at the moment of asking,
// lets the manager decide as for any window. A terminal that never clears
// the launcher's DESKTOP_STARTUP_ID (xterm) hands its own, of long ago, to
// every command run in it: a manager denies the focus to a window that asks
// with so old a time. The launcher's counts only if it is of this start.
guint32 ActivationTime(const Gtk& gtk, GtkWidget* box, GdkWindow* window) {
    const guint32 launched = gtk.x11_display_get_user_time(gtk.widget_get_display(box));
    const guint32 now = gtk.x11_get_server_time(window);
    const auto started = static_cast<guint32>((gtk.get_monotonic_time() - gtk.loadedAt) / 1000);
    // Unsigned: the server's clock wraps after 49 days, and a time after its
    // own is no launcher's either.
    return launched != 0 && now - launched <= started + kLaunchMilliseconds ? launched : now;
}

bool IsX11(const Gtk& gtk, GdkWindow* window) {
    return window != nullptr &&
           gtk.type_check_instance_is_a(reinterpret_cast<GTypeInstance*>(window), gtk.x11_window_get_type()) != FALSE;
}

// Raises and focuses the box, as far as the window manager agrees. On X11 the
// window carries the time as well (_NET_WM_USER_TIME), which GTK sets only for
// a window presented before it was realized. Wayland takes no time.
void Present(const Gtk& gtk, GtkWidget* box) {
    guint32 time = GDK_CURRENT_TIME;
    if (GdkWindow* window = gtk.widget_get_window(box); IsX11(gtk, window)) {
        time = ActivationTime(gtk, box, window);
        gtk.x11_window_set_user_time(window, time);
    }
    gtk.window_present_with_time(reinterpret_cast<GtkWindow*>(box), time);
}

// How long the box takes no key and no click once it has come up or got the
// focus. Someone who typed the command and Return goes on typing for a moment
// before the box can catch the eye; the next Space or Return, meant for the
// terminal, would dismiss the box unread. Browsers hold their security
// prompts as long.
constexpr std::int64_t kSettleMicroseconds = 750'000;
// How long the keyboard must have been quiet before a key counts. A typist
// who has not looked up goes on at several keys a second, and a held key
// repeats faster still; an answer comes after a pause.
constexpr std::int64_t kQuietMicroseconds = 500'000;

struct RunningBox {
    const Gtk& gtk;
    const BoxProgress& progress;
    bool destroyed;
    bool shown = false;
    GtkWidget* ok;
    bool focused = false;
    // Until the box is up, nothing it receives can be meant for it.
    std::int64_t readyAt = INT64_MAX;
    guint readyTimer = 0;
    bool ticking = false;
    // The keys pressed on the box and not yet released, by key code (X11's
    // and Wayland's stay below 1024): a press of one of them is its repeat.
    // NOLINTNEXTLINE(readability-redundant-member-init): without it GCC warns that the aggregate misses it
    std::bitset<1024> held{};
};

void MarkDestroyed(GtkWidget* /*box*/, gpointer running) { static_cast<RunningBox*>(running)->destroyed = true; }

void SetReady(RunningBox& running, bool ready) {
    if (running.ok == nullptr) return;
    running.gtk.widget_set_sensitive(running.ok, ready ? TRUE : FALSE);
    // An insensitive button loses the focus; Return and Space go to it again.
    if (ready) running.gtk.widget_grab_focus(running.ok);
}

gboolean CheckReady(gpointer data);

void AwaitReady(RunningBox& running) {
    const std::int64_t left = running.readyAt - running.gtk.get_monotonic_time();
    running.readyTimer = running.gtk.timeout_add(static_cast<guint>(std::max<std::int64_t>(left, 0) / 1000) + 1,
                                                 CheckReady, &running);
}

gboolean CheckReady(gpointer data) {
    auto& running = *static_cast<RunningBox*>(data);
    if (running.gtk.get_monotonic_time() < running.readyAt) {
        AwaitReady(running);
    } else {
        running.readyTimer = 0;
        SetReady(running, true);
    }
    return G_SOURCE_REMOVE;
}

// The box takes no input for `microseconds` from now, and shows it: its OK
// is greyed until then, so that an answer it ignores is seen to be.
void HoldFor(RunningBox& running, std::int64_t microseconds) {
    if (running.readyAt == INT64_MAX) return;
    running.readyAt = std::max(running.readyAt, running.gtk.get_monotonic_time() + microseconds);
    if (running.readyTimer != 0) return;
    SetReady(running, false);
    AwaitReady(running);
}

gboolean RestartSettling(GtkWidget* /*box*/, GdkEvent* /*event*/, gpointer data) {
    HoldFor(*static_cast<RunningBox*>(data), kSettleMicroseconds);
    return FALSE;
}

// A window manager that keeps the focus where the user is typing shows the
// new box unfocused, and may stack it below the focused window: it stays
// above the others until it first has the focus, a window like any other
// from then on.
gboolean FocusedOnce(GtkWidget* box, GdkEvent* event, gpointer data) {
    auto* running = static_cast<RunningBox*>(data);
    if (!running->focused) {
        running->focused = true;
        running->gtk.window_set_keep_above(reinterpret_cast<GtkWindow*>(box), FALSE);
    }
    return RestartSettling(box, event, data);
}

bool IsPress(const GdkEvent* event) {
    switch (event->type) {
        case GDK_KEY_PRESS:
        case GDK_BUTTON_PRESS:
        case GDK_2BUTTON_PRESS:
        case GDK_3BUTTON_PRESS:
        case GDK_TOUCH_BEGIN: return true;
        default: return false;
    }
}

// A key or click that comes before the box has settled is dropped, and so
// is a key's repeat. Closing it through the window manager (Alt+F4, the
// title bar's button) is a deliberate act, and stays.
gboolean HoldUnsettledInput(GtkWidget* /*box*/, GdkEvent* event, gpointer data) {
    auto& running = *static_cast<RunningBox*>(data);
    bool repeat = false;
    if (event->type == GDK_KEY_PRESS || event->type == GDK_KEY_RELEASE) {
        const std::size_t key = event->key.hardware_keycode % running.held.size();
        repeat = event->type == GDK_KEY_PRESS && running.held[key];
        running.held[key] = event->type == GDK_KEY_PRESS;
    }
    const bool dropped = repeat || (IsPress(event) && running.gtk.get_monotonic_time() < running.readyAt);
    // Shift or Ctrl held for Alt+F4 or a capital is no typing. A key that
    // counts is left to answer the box, OK still drawn ready; a key that
    // follows it too soon (a typist's rolled-over keys) is held all the same.
    const bool typing = (event->type == GDK_KEY_PRESS || event->type == GDK_KEY_RELEASE) && event->key.is_modifier == 0;
    if (typing && (dropped || event->type == GDK_KEY_RELEASE))
        HoldFor(running, kQuietMicroseconds);
    else if (typing)
        running.readyAt = std::max(running.readyAt, running.gtk.get_monotonic_time() + kQuietMicroseconds);
    else if (dropped)
        HoldFor(running, 0);
    return dropped ? TRUE : FALSE;
}

// Once on the screen, the box asks to be raised and focused again: a window
// manager that focuses no new window by itself still hears the request, and
// decides.
void MarkShown(GtkWidget* box, RunningBox& running) {
    if (running.shown) return;
    running.readyAt = 0;
    HoldFor(running, kSettleMicroseconds);
    running.shown = true;
    running.progress.Shown();
    Present(running.gtk, box);
}

// Whether the compositor has said of any frame of the box that it is on
// the screen (a frame callback, or the presentation's feedback).
bool AnyFrameShown(const Gtk& gtk, GdkFrameClock* clock) {
    const gint64 last = gtk.frame_clock_get_frame_counter(clock);
    for (gint64 frame = gtk.frame_clock_get_history_start(clock); frame <= last; ++frame) {
        GdkFrameTimings* timings = gtk.frame_clock_get_timings(clock, frame);
        if (timings != nullptr && gtk.frame_timings_get_complete(timings) != FALSE) return true;
    }
    return false;
}

gboolean ShownOnceDrawn(GtkWidget* box, GdkFrameClock* clock, gpointer data) {
    auto& running = *static_cast<RunningBox*>(data);
    if (!AnyFrameShown(running.gtk, clock)) return G_SOURCE_CONTINUE;
    MarkShown(box, running);
    return G_SOURCE_REMOVE;
}

// On X11 the server maps the window once the window manager has let it.
// On Wayland GDK maps it on its own side, before the compositor has shown
// it, or even answered.
gboolean Mapped(GtkWidget* box, GdkEvent* /*event*/, gpointer data) {
    auto& running = *static_cast<RunningBox*>(data);
    if (IsX11(running.gtk, running.gtk.widget_get_window(box)))
        MarkShown(box, running);
    else if (!running.ticking)
        running.ticking = running.gtk.widget_add_tick_callback(box, ShownOnceDrawn, &running, nullptr) != 0;
    return FALSE;
}

void Connect(const Gtk& gtk, GtkWidget* widget, const char* signal, GCallback handler, RunningBox& running) {
    gtk.signal_connect_data(widget, signal, handler, &running, nullptr, static_cast<GConnectFlags>(0));
}

// Runs the box until it is dismissed, closed or destroyed by another client;
// true when the user answered it, not another client. The reference held
// keeps the dialog's memory until the end, and its "destroy" tells whether
// it is still ours to destroy.
bool RunBox(const Gtk& gtk, GtkWidget* box, const BoxProgress& progress) {
    RunningBox running{gtk, progress, false, false,
                       gtk.dialog_get_widget_for_response(reinterpret_cast<GtkDialog*>(box), GTK_RESPONSE_OK)};
    gtk.object_ref(box);
    Connect(gtk, box, "destroy", G_CALLBACK(MarkDestroyed), running);
    Connect(gtk, box, "map-event", G_CALLBACK(Mapped), running);
    Connect(gtk, box, "focus-in-event", G_CALLBACK(FocusedOnce), running);
    // Keys reach the window first, which hands them to its widgets; clicks
    // and touches go to the button itself.
    Connect(gtk, box, "key-press-event", G_CALLBACK(HoldUnsettledInput), running);
    Connect(gtk, box, "key-release-event", G_CALLBACK(HoldUnsettledInput), running);
    if (running.ok != nullptr) {
        Connect(gtk, running.ok, "button-press-event", G_CALLBACK(HoldUnsettledInput), running);
        Connect(gtk, running.ok, "touch-event", G_CALLBACK(HoldUnsettledInput), running);
    }
    SetReady(running, false);
    // No parent window: like a message box with no owner it belongs in the
    // taskbar, raised and focused, where a user who lost it can find it.
    gtk.window_set_skip_taskbar_hint(reinterpret_cast<GtkWindow*>(box), FALSE);
    gtk.window_set_keep_above(reinterpret_cast<GtkWindow*>(box), TRUE);
    // Realized first, so that the X server can tell the time to ask with.
    gtk.widget_realize(box);
    Present(gtk, box);
    gtk.dialog_run(reinterpret_cast<GtkDialog*>(box));
    const bool answered = !running.destroyed;
    if (running.readyTimer != 0) gtk.source_remove(running.readyTimer);
    if (!running.destroyed) gtk.widget_destroy(box);
    gtk.object_unref(box);
    while (gtk.events_pending() != FALSE) gtk.main_iteration();
    return answered;
}

// The accessibility bridge that GTK loaded, where it did, removes the socket
// it made for screen readers in the runtime folder only in an exit handler,
// which the box's process, ended at once, never runs.
void CloseAccessibilityBridge() {
    LoaderCalls calls{};
    void (*clean_up)() = nullptr;
    if (!LookUpAll(calls)) return;
    void* bridge = calls.dlopen("libatk-bridge-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (bridge != nullptr && LookUp(bridge, "atk_bridge_adaptor_cleanup", clean_up)) clean_up();
}

}  // namespace

bool ShowGtkBox(const char* backends, const std::string& prompt, int style, const std::string& title,
                const BoxProgress& progress) {
    Gtk gtk{};
    if (!LoadGtk(backends, gtk, progress)) return false;
    progress.Step();
    // The prompt goes in as an argument, never as the format: it quotes paths.
    const BoxIcon icon = IconFor(style);
    GtkWidget* box = gtk.message_dialog_new(nullptr, GTK_DIALOG_MODAL, icon.type, GTK_BUTTONS_OK, "%s",
                                            Utf8(gtk, prompt).c_str());
    SetIcon(gtk, box, icon.name);
    // Plain casts: GTK's checked-cast macros would call into GObject directly.
    const std::string utf8Title = Utf8(gtk, title);
    gtk.window_set_title(reinterpret_cast<GtkWindow*>(box), utf8Title.c_str());
    NameForScreenReaders(gtk, box, utf8Title);
    SetWindowIcon(gtk, box);
    progress.Step();
    const bool answered = RunBox(gtk, box, progress);
    // Told before the clean-up: Debian 13's accessibility bridge, read by a
    // screen reader, faults in it, and the answer must not go with it.
    if (answered) progress.Answered();
    CloseAccessibilityBridge();
    return answered;
}

}  // namespace host
