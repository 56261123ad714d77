#pragma once

#include <string>

namespace valuefile {

// Replaces the content of the file `strPath` with `strValue`, written by one
// print. A failure is shown to the user in a warning box and gives false.
// Raises host::HostError only while a failure is being reported: when the
// warning cannot be shown (no box, and no standard error to write the line
// to), or when the close after a failed print fails. Only host errors are
// trapped: std::bad_alloc, where memory runs out, passes through at any
// point. A close that fails on the success path is reported, not raised: it
// frees the file number, so its retry does nothing.
bool WriteFile(const std::string& strPath, const std::string& strValue);

}  // namespace valuefile
