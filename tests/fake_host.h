#pragma once

#include <map>
#include <string>
#include <vector>

// A stand-in for the host's files and message box that logs every call and
// fails the calls it is told to, for failures no real file can produce on
// demand (a close that fails, a box that cannot be shown). Like the real
// host, a close frees its number even when it fails, and closing a free
// number does nothing and cannot fail.
namespace fake_host {

struct Script {
    // Operation name ("FreeFile", "Open", "Print", "Close", "MsgBox") to the
    // numbers of the calls of it that fail, counted from 1.
    std::map<std::string, std::vector<int>> failures;
    // Operation one of whose calls raises std::bad_alloc instead, if any,
    // and the number of that call.
    std::string outOfMemory = {};
    int outOfMemoryCall = 1;
    // From the first MsgBox call on, memory runs out once after this many more
    // allocations, if set: the next one raises std::bad_alloc, and those after
    // it succeed again (the program's exit is not the test's concern).
    int allocationsLeftAfterBox = -1;
};

// After `allocations` more allocations, the next one raises std::bad_alloc,
// once, unless the program has begun to exit; a negative number: none does
// (out_of_memory.cpp).
void RunOutOfMemoryAfter(int allocations);

// Forgets earlier calls and follows `script` from now on.
void Reset(const Script& script);

// One line per call, e.g. "Open 1 zof", "Print 1 ' 42'", "Close 1 failed",
// "Close 1 (free)", "MsgBox 48 '-7 - fake' 'Close failure 2'".
const std::vector<std::string>& Log();

// The scripted failures ("Close 2") that no call has reached: a script that
// names a call which never comes tests nothing. A close of a free number is
// a call of Close all the same, and like the real one it never fails.
std::vector<std::string> Unreached();

// A failing call raises number -N, N being its line in the log (negative, so
// a box title's sign shows), description "<op> failure <n>" for the nth call
// of that operation, and this source.
inline constexpr const char* kSource = "fake";

}  // namespace fake_host
