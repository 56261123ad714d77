#include <windows.h>

#include "host/message_box.h"
#include "host/system_error.h"
#include "host/translation.h"
#include "host/win_text.h"

namespace host {

void MsgBox(const std::string& prompt, int style, const std::string& title) {
    // The style is the system's own: buttons and icon as Windows reads them.
    if (MessageBoxW(nullptr, Widened(prompt).c_str(), Widened(title).c_str(), static_cast<UINT>(style)) == 0)
        RaiseSystemError(static_cast<int>(GetLastError()), Translated("Cannot show a message"));
}

}  // namespace host
