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
// returns once it is dismissed. On Linux, where no box can be shown, the user
// gets "<title>: <prompt>" on standard error instead (the join in the user's
// language, as the system's reason is joined); a Windows program of the
// GUI subsystem has no standard error to fall back on. Raises host::HostError
// when the text reaches the user neither way.
void MsgBox(const std::string& prompt, int style, const std::string& title);

}  // namespace host
