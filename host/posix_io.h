#pragma once

#include <string>

namespace host {

// Writes all of `data` to `fd`, resuming after partial writes and signals.
// Returns 0, or the errno of the write that failed.
int WriteAll(int fd, const std::string& data);

}  // namespace host
