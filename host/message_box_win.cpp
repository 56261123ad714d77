#include <windows.h>

#include "host/message_box.h"
#include "host/system_error.h"
#include "host/win_text.h"

namespace host {

void MsgBox(const std::string& prompt, int style, const std::string& title) {
    const UINT type = static_cast<UINT>(style) | MB_OK;
    if (MessageBoxW(nullptr, Widened(prompt).c_str(), Widened(title).c_str(), type) == 0)
        RaiseSystemError(static_cast<int>(GetLastError()), "Cannot show a message");
}

}  // namespace host
