#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

#include "host/libc/libc_lookup_linux.h"

namespace host {

// The C library's calls that only showing a box needs, in the program and in
// the box's process until GTK is loaded.
struct BoxCalls {
#define BOX_CALL HOST_LIBC_MEMBER
#include "host/libc/libc_calls.def"
};

// False when the C library lacks one of them.
bool LookUpAll(BoxCalls& calls);

// Whether the environment gives `variable` a value that is not empty.
bool HasValue(const BoxCalls& calls, const char* variable);

}  // namespace host
