#pragma once

#include <string>
#include <vector>

// A stand-in for the system's file calls under the numbered files, for the
// write and close outcomes no real file gives on demand. It is as strict as
// the system: one handle at a time, calls on a handle that is not open fail
// with EBADF, and a close frees the handle even when it fails.
namespace fake_system_file {

struct Script {
    // What each write does in turn: bytes taken (at most what was asked), or
    // a negated errno. The last entry repeats; with none, every write takes
    // everything.
    std::vector<long> writes;
    // errno of the close, or 0.
    int closeError = 0;
};

void Reset(const Script& script);

// The bytes the writes took, in order.
const std::string& Written();

// Whether a handle is open.
bool HandleOpen();

}  // namespace fake_system_file
