#include <windows.h>

#include "host/errors/host_error.h"
#include "host/errors/system_error.h"
#include "host/process/program.h"
#include "host/text/translation.h"
#include "host/text/win_text.h"

namespace host {
namespace {

std::string SystemMessage(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0) return "Error " + std::to_string(code);
    std::wstring message(text, length);
    LocalFree(text);
    // The system ends its texts with a line end, which a box does not want.
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
        message.pop_back();
    return Narrowed(message);
}

}  // namespace

void RaiseSystemError(int code, const std::string& what) {
    // TRANSLATORS: what failed, then the system's reason for it, as in
    // 'Cannot open "zof" for output: Is a directory'.
    throw HostError(code, Translated("%s: %s", {what, SystemMessage(static_cast<DWORD>(code))}), AppTitle());
}

}  // namespace host
