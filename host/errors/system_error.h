#pragma once

#include <string>

namespace host {

// Raises host::HostError for the failure `what`, with the system's error
// `code` (errno, GetLastError) and the system's text for it:
// "<what>: <system's text>".
[[noreturn]] void RaiseSystemError(int code, const std::string& what);

}  // namespace host
