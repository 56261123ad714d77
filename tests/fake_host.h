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
    // Operation whose first call raises std::bad_alloc instead, if any.
    std::string outOfMemory = {};
};

// Forgets earlier calls and follows `script` from now on.
void Reset(const Script& script);

// One line per call, e.g. "Open 1 zof", "Print 1 ' 42'", "Close 1 failed",
// "Close 1 (free)", "MsgBox 48 '-7 - fake' 'Close failure 2'".
const std::vector<std::string>& Log();

// A failing call raises number -N, N being its line in the log (negative, so
// a box title's sign shows), description "<op> failure <n>" for the nth call
// of that operation, and this source.
inline constexpr const char* kSource = "fake";

}  // namespace fake_host
