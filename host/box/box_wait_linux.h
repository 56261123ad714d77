#pragma once

#include <sys/types.h>

#include "host/box/box_calls_linux.h"

namespace host {

// How the wait for a box ended.
enum class BoxOutcome : char { kSeen, kNotSeen, kStalled };

// Waits for the box's process `box`, whose reports come down the pipe's read
// end `reports`, until it ends. A box that is not on the screen within its
// bounds is given up: its process is ended, and the outcome is kStalled.
BoxOutcome WaitForBox(const BoxCalls& calls, pid_t box, int reports);

}  // namespace host
