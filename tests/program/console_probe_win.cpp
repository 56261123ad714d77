// A windowed program, as physmem.exe is, that says by its exit status whether
// the standard error handle it was started with is a console: 0 where it is,
// 1 where it is not. The console test asks it first: Wine 10 (Debian 13's and
// unstable's) starts a windowed program with no standard handles where its
// caller passes a console's, as Wine 8 (Debian 12's) did not, and there the
// program's console writes cannot be seen.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR /*command_line*/, int /*show*/) {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) ? 0 : 1;
}
