#include <windows.h>

#include "host/message_box.h"
#include "host/system_error.h"
#include "host/translation.h"
#include "host/win_text.h"

namespace host {

void MsgBox(const std::string& prompt, int style, const std::string& title) {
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

}  // namespace host
