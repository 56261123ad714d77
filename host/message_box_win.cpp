#include <windows.h>

#include "host/message_box.h"
#include "host/system_error.h"
#include "host/system_file.h"
#include "host/translation.h"
#include "host/win_text.h"

namespace host {
namespace {

// Whether a user sees the process's window station. A service, or a task
// set to run whether or not a user is logged on, runs on one that nobody
// sees, where a box would wait for ever for a click that never comes. A
// station whose flags cannot be read gets the box, as it always did.
bool OnVisibleWindowStation() {
    const HWINSTA station = GetProcessWindowStation();
    USEROBJECTFLAGS flags{};
    DWORD needed = 0;
    if (station == nullptr || !GetUserObjectInformationW(station, UOI_FLAGS, &flags, sizeof flags, &needed))
        return true;
    return (flags.dwFlags & WSF_VISIBLE) != 0;
}

// "<title>: <prompt>" and a line end, in UTF-8, on the standard error handle
// the caller passed; a GUI program has none unless one was passed.
void WriteBoxLine(const std::string& prompt, const std::string& title) {
    const HANDLE standardError = GetStdHandle(STD_ERROR_HANDLE);
    // TRANSLATORS: the line that stands in for the box where none can be
    // shown: its title, then its text.
    const std::string line = Translated("%s: %s", {title, prompt}) + "\r\n";
    const int error = standardError == nullptr || standardError == INVALID_HANDLE_VALUE
                          ? ERROR_INVALID_HANDLE
                          : system_file::WriteAll(reinterpret_cast<system_file::Handle>(standardError), line);
    if (error != 0) RaiseSystemError(error, Translated("Cannot show a message"));
}

void ShowBox(const std::string& prompt, int style, const std::string& title) {
    SetLastError(ERROR_SUCCESS);
    // The style is the system's own: buttons and icon as Windows reads them.
    const int answer = MessageBoxW(nullptr, Widened(prompt).c_str(), Widened(title).c_str(), static_cast<UINT>(style));
    // The box has an OK button only, and Escape or closing it answers OK as
    // well: IDOK is the one answer that means it was seen. Any other is no box
    // at all (Wine without a display answers -1 and sets
    // ERROR_INVALID_WINDOW_HANDLE); one that sets no error counts as
    // cancelled, so that the number still names a failure.
    if (answer == IDOK) return;
    const DWORD error = GetLastError();
    RaiseSystemError(static_cast<int>(error != ERROR_SUCCESS ? error : ERROR_CANCELLED),
                     Translated("Cannot show a message"));
}

}  // namespace

void MsgBox(const std::string& prompt, int style, const std::string& title) {
    if (OnVisibleWindowStation())
        ShowBox(prompt, style, title);
    else
        WriteBoxLine(prompt, title);
}

}  // namespace host
