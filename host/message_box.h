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
// returns once it is dismissed. Where no box can be shown the user gets
// "<title>: <prompt>" on standard error instead; raises host::HostError when
// neither reaches the user.
void MsgBox(const std::string& prompt, int style, const std::string& title);

}  // namespace host
