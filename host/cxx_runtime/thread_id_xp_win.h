#pragma once

#include <windows.h>

namespace host {

// GetThreadId as Windows XP can answer it: the id of the thread behind a
// handle, or 0 with ERROR_INVALID_HANDLE.
DWORD WINAPI ThreadIdOf(HANDLE thread);

}  // namespace host
