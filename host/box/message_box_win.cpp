#include <windows.h>
#include <commctrl.h>

#include "host/box/message_box.h"
#include "host/box/visible_station_win.h"
#include "host/errors/system_error.h"
#include "host/files/system_file.h"
#include "host/text/translation.h"
#include "host/text/win_text.h"

namespace host {
namespace {

// A console shows what is written to it through its output code page (850
// for a German user, 932 for a Japanese one), which would garble UTF-8: it
// gets the text as UTF-16, which it shows whatever its code page. A write
// that takes nothing would never finish.
int WriteToConsole(HANDLE console, const std::wstring& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        DWORD written = 0;
        if (!WriteConsoleW(console, text.data() + done, static_cast<DWORD>(text.size() - done), &written, nullptr))
            return static_cast<int>(GetLastError());
        if (written == 0) return ERROR_WRITE_FAULT;
        done += written;
    }
    return 0;
}

// A console (GetConsoleMode answers only for one) as UTF-16; a file or a
// pipe in UTF-8, for the program that reads it.
int WriteToStandardError(HANDLE standardError, const std::string& line) {
    DWORD mode = 0;
    if (GetConsoleMode(standardError, &mode)) return WriteToConsole(standardError, Widened(line));
    return system_file::WriteAll(reinterpret_cast<system_file::Handle>(standardError), line);
}

// "<title>: <prompt>" and a line end on the standard error handle the caller
// passed; a GUI program has none unless one was passed.
void WriteBoxLine(const std::string& prompt, const std::string& title) {
    const HANDLE standardError = GetStdHandle(STD_ERROR_HANDLE);
    // TRANSLATORS: the line that stands in for the box where none can be
    // shown: its title, then its text.
    const std::string line = Translated("%s: %s", {title, prompt}) + "\r\n";
    const int error = standardError == nullptr || standardError == INVALID_HANDLE_VALUE
                          ? ERROR_INVALID_HANDLE
                          : WriteToStandardError(standardError, line);
    if (error != 0) RaiseSystemError(error, Translated("Cannot show a message"));
}

// The manifest asks for version 6 of the common controls, which hold the
// box's button and text too; Microsoft asks a program to initialise them
// before it makes one, and XP has been reported to show no box otherwise.
// Bound by name here, not imported, so that a successful run never loads
// comctl32. Without it the box is tried all the same.
void InitialiseCommonControls() {
    using InitFunction = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    const HMODULE comctl32 = LoadLibraryW(L"comctl32.dll");
    const FARPROC address = comctl32 == nullptr ? nullptr : GetProcAddress(comctl32, "InitCommonControlsEx");
    if (address == nullptr) return;
    const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    reinterpret_cast<InitFunction>(reinterpret_cast<void*>(address))(&classes);
}

void ShowBox(const std::string& prompt, int style, const std::string& title) {
    InitialiseCommonControls();
    SetLastError(ERROR_SUCCESS);
    // The style is the system's own: buttons and icon as Windows reads them.
    const int answer = MessageBoxW(nullptr, Widened(prompt).c_str(), Widened(title).c_str(), static_cast<UINT>(style));
    // The box has an OK button only. Windows answers IDOK however it is
    // closed; Wine answers IDCANCEL for Escape, Alt+F4 or the close button.
    // Either means it was seen. Any other is no box at all (Wine without a
    // display answers -1 and sets ERROR_INVALID_WINDOW_HANDLE); one that sets
    // no error counts as cancelled, so that the number still names a failure.
    if (answer == IDOK || answer == IDCANCEL) return;
    const DWORD error = GetLastError();
    RaiseSystemError(static_cast<int>(error != ERROR_SUCCESS ? error : ERROR_CANCELLED),
                     Translated("Cannot show a message"));
}

}  // namespace

void MsgBox(const std::string& prompt, int style, const std::string& title) {
    if (UserSeesBox(ThisProcessStation()))
        ShowBox(prompt, style, title);
    else
        WriteBoxLine(prompt, title);
}

}  // namespace host
