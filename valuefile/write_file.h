#pragma once

#include <string>

namespace valuefile {

// Replaces the content of the file `strPath` with `strValue`, written by one
// print. A failure is shown to the user in a warning box and gives false.
// Raises host::HostError only when closing the file fails again while a
// failure is being reported.
bool WriteFile(const std::string& strPath, const std::string& strValue);

}  // namespace valuefile
