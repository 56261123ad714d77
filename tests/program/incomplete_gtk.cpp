// A libgtk-3.so.0 that has the first calls the program binds and lacks the
// rest, as an older or stripped-down GTK would. Found ahead of the real one
// through LD_LIBRARY_PATH.
extern "C" {

void gdk_set_allowed_backends(const char* /*backends*/) {}

int gtk_init_check(int* /*argc*/, char*** /*argv*/) { return 1; }

}
