// Linked into the coverage build's program only. gcov writes its counters
// from exit's handlers, and the box's process ends with _exit, which runs
// none: its counts would be lost. The program exports this _exit (the build
// links it with -rdynamic), so the box's process, which looks _exit up by
// name, finds it ahead of the C library's, and the counters are written first.
#include <sys/syscall.h>
#include <unistd.h>

extern "C" void __gcov_dump();

extern "C" void _exit(int status) {
    __gcov_dump();
    syscall(SYS_exit_group, status);
    __builtin_unreachable();
}
