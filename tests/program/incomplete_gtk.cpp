// Stand-ins for every GTK, GObject and GLib call the program binds, built into a
// libgtk-3.so.0 once for each call, which that build's version script keeps
// out of its exports: the GTK of a system that lacks that one call, and only
// that one, so every call the program binds needs its stand-in here. Found
// ahead of the real one through LD_LIBRARY_PATH. They do as little as lets a
// program go on; one that went on without the missing call would call a null
// pointer, and its box's process would die of it.
#include <cstdlib>
#include <cstring>

extern "C" {

int gtk_init_check(int* /*argc*/, char*** /*argv*/) { return 1; }
void* gtk_message_dialog_new() { return nullptr; }
void* gtk_image_new_from_icon_name() { return nullptr; }
int gtk_dialog_run() { return 0; }
int gtk_events_pending() { return 0; }
unsigned long g_signal_connect_data() { return 0; }
void* g_object_ref(void* object) { return object; }
void gdk_set_allowed_backends() {}
void gtk_window_set_title() {}
void gtk_window_set_skip_taskbar_hint() {}
void gtk_window_present_with_time() {}
void gtk_window_set_icon_name() {}
void gtk_window_set_keep_above() {}
void* gtk_icon_theme_get_default() { return nullptr; }
void gtk_icon_theme_append_search_path() {}
void gtk_widget_realize() {}
void* gtk_dialog_get_widget_for_response() { return nullptr; }
void* gtk_widget_get_window() { return nullptr; }
void* gtk_widget_get_display() { return nullptr; }
void* gtk_widget_get_accessible() { return nullptr; }
void atk_object_set_name() {}
unsigned long gdk_x11_window_get_type() { return 0; }
unsigned gdk_x11_get_server_time() { return 0; }
unsigned gdk_x11_display_get_user_time() { return 0; }
void gdk_x11_window_set_user_time() {}
int g_type_check_instance_is_a() { return 0; }
long g_get_monotonic_time() { return 0; }
void g_set_prgname() {}
char* g_file_read_link() { return nullptr; }
void gtk_message_dialog_set_image() {}
void gtk_widget_show() {}
void gtk_widget_destroy() {}
void gtk_widget_set_sensitive() {}
void gtk_widget_grab_focus() {}
unsigned gtk_widget_add_tick_callback() { return 1; }
long gdk_frame_clock_get_history_start() { return 0; }
long gdk_frame_clock_get_frame_counter() { return 0; }
void* gdk_frame_clock_get_timings() { return nullptr; }
int gdk_frame_timings_get_complete() { return 0; }
unsigned g_timeout_add() { return 0; }
int g_source_remove() { return 1; }
void gtk_main_iteration() {}
void g_object_unref() {}
// GLib's, which the real GTK brings along as a library it needs: a copy of
// the text to be freed by g_free, as the real ones give.
char* g_locale_to_utf8(const char* text, long /*length*/, void* /*read*/, void* /*written*/, void* /*error*/) {
    return strdup(text);
}
char* g_utf8_make_valid(const char* text, long /*length*/) { return strdup(text); }
void g_free(void* memory) { free(memory); }

}
