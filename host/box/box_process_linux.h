#pragma once

#include <sys/types.h>

#include <string>

#include "host/box/box_calls_linux.h"
#include "host/box/box_progress_linux.h"

namespace host {

// The box's process, just forked from `program`: shows the box and ends, with
// kBoxAnswered once the user has answered it, kBoxNotShown where no box came
// up. Its start is reported through `progress`.
[[noreturn]] void RunBoxProcess(const BoxCalls& calls, pid_t program, const char* backends,
                                const std::string& prompt, int style, const std::string& title,
                                const BoxProgress& progress);

}  // namespace host
