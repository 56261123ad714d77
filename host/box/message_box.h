#pragma once

#include <string>

namespace host {

// Message box styles, valued as the Windows message box has them.
inline constexpr int kOkOnly = 0;
inline constexpr int kCritical = 16;
inline constexpr int kQuestion = 32;
inline constexpr int kExclamation = 48;
inline constexpr int kInformation = 64;

// Shows a modal box with an OK button and the icon that `style` names, and
// returns once it is dismissed. Where no box can be seen (Linux with no
// display or where GTK cannot run, Windows on a window station no user sees
// or, from Vista on, in session 0, the services' own)
// the text goes as one line, "<title>: <prompt>" with the platform's line end,
// to standard error instead (on Linux in the locale's charset, the join in the
// user's language; on Windows in UTF-8 to a file or a pipe, as UTF-16 to a
// console, and only to a standard error handle the caller passed, since a
// program of the GUI subsystem has none of its own). Raises host::HostError
// when the text reaches the user neither way.
void MsgBox(const std::string& prompt, int style, const std::string& title);

}  // namespace host
