// Stand-ins for every GTK and GObject call the program binds, built into a
// libgtk-3.so.0 once for each call, which that build's version script keeps
// out of its exports: the GTK of a system that lacks that one call. Found
// ahead of the real one through LD_LIBRARY_PATH. They do nothing; a program
// that went on without the missing call would call a null pointer.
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
void gtk_window_present() {}
void gtk_message_dialog_set_image() {}
void gtk_widget_show() {}
void gtk_widget_destroy() {}
void gtk_main_iteration() {}
void g_object_unref() {}

}
