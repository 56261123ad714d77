// Starts a program on a window station of its own, as a service or a task
// that runs whether or not a user is logged on starts it: a station that no
// user sees, with a desktop of its own.
//
//   other_station.exe PROGRAM [STDERR-FILE [read-only]]
//   other_station.exe PROGRAM console CODE-PAGE SHOWN-FILE
//
// The program gets no standard input or output, and as standard error the
// file STDERR-FILE (created afresh; with "read-only", an existing file opened
// for reading alone, which refuses every write), no handle at all, or, with
// "console", a console screen buffer of this helper's own console, 300
// columns wide, whose output code page is CODE-PAGE (850 for a German user,
// 932 for a Japanese one). Prints whether the station is visible, then the
// program's exit status and how long it took to end; a program still running
// after 30 s is stopped and reported. In console mode that report goes to
// SHOWN-FILE instead, followed by the buffer's first row as the console shows
// it (in UTF-8, trailing blanks left out) and the cursor's row and column. A
// console is there only when this helper runs on a terminal (a pty, under
// Wine).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "child_end_win.h"

namespace {

constexpr DWORD kWaitMilliseconds = 30000;

bool Visible(HWINSTA station) {
    USEROBJECTFLAGS flags{};
    DWORD needed = 0;
    return GetUserObjectInformationW(station, UOI_FLAGS, &flags, sizeof flags, &needed) &&
           (flags.dwFlags & WSF_VISIBLE) != 0;
}

constexpr SHORT kConsoleColumns = 300;

// Where the report goes.
std::FILE* report = stdout;

// A screen buffer of this helper's console that a child can write to.
HANDLE ConsoleBuffer(UINT codePage) {
    if (!SetConsoleOutputCP(codePage)) return INVALID_HANDLE_VALUE;
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    const HANDLE buffer = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                    &inherited, CONSOLE_TEXTMODE_BUFFER, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (buffer == INVALID_HANDLE_VALUE) return buffer;
    // Wide enough for the line on one row; as high as the window.
    if (!GetConsoleScreenBufferInfo(buffer, &info) ||
        !SetConsoleScreenBufferSize(buffer, COORD{kConsoleColumns, info.dwSize.Y})) {
        CloseHandle(buffer);
        return INVALID_HANDLE_VALUE;
    }
    return buffer;
}

// What the buffer's first row shows, and where its cursor stands, in UTF-8.
bool ReportShown(HANDLE buffer) {
    std::wstring row(kConsoleColumns, L' ');
    DWORD read = 0;
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!ReadConsoleOutputCharacterW(buffer, row.data(), kConsoleColumns, COORD{0, 0}, &read) ||
        !GetConsoleScreenBufferInfo(buffer, &info))
        return false;
    row.resize(read);
    while (!row.empty() && row.back() == L' ') row.pop_back();
    const int size = WideCharToMultiByte(CP_UTF8, 0, row.data(), static_cast<int>(row.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::vector<char> utf8(static_cast<std::size_t>(size));
    WideCharToMultiByte(CP_UTF8, 0, row.data(), static_cast<int>(row.size()), utf8.data(), size, nullptr, nullptr);
    std::fprintf(report, "shown: %.*s\ncursor at row %d, column %d\n", size, utf8.data(), info.dwCursorPosition.Y,
                 info.dwCursorPosition.X);
    return true;
}

int Fail(const char* what) {
    const DWORD error = GetLastError();
    std::fprintf(report, "%s failed: error %lu\n", what, error);
    return 3;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const bool console = argc == 5 && std::wstring(argv[2]) == L"console";
    if (argc < 2 || (argc > 4 && !console)) {
        std::printf("usage: other_station.exe PROGRAM [STDERR-FILE [read-only]]\n"
                    "       other_station.exe PROGRAM console CODE-PAGE SHOWN-FILE\n");
        return 3;
    }
    if (console && (report = _wfopen(argv[4], L"wb")) == nullptr) return 3;
    const std::wstring name = L"physmem-test-" + std::to_wstring(GetCurrentProcessId());
    const HWINSTA own = GetProcessWindowStation();
    const HWINSTA station = CreateWindowStationW(name.c_str(), 0, WINSTA_ALL_ACCESS, nullptr);
    if (station == nullptr) return Fail("CreateWindowStationW");
    // A desktop is made on the calling process's station.
    if (!SetProcessWindowStation(station)) return Fail("SetProcessWindowStation");
    const HDESK desktop = CreateDesktopW(L"Default", nullptr, nullptr, 0, GENERIC_ALL, nullptr);
    if (desktop == nullptr) return Fail("CreateDesktopW");
    if (!SetProcessWindowStation(own)) return Fail("SetProcessWindowStation");
    std::fprintf(report, "station visible: %s\n", Visible(station) ? "yes" : "no");

    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE standardError = nullptr;
    if (console) {
        standardError = ConsoleBuffer(static_cast<UINT>(std::wcstoul(argv[3], nullptr, 10)));
        if (standardError == INVALID_HANDLE_VALUE) return Fail("the console buffer");
    } else if (argc >= 3) {
        const bool readOnly = argc == 4 && std::wstring(argv[3]) == L"read-only";
        standardError = CreateFileW(argv[2], readOnly ? GENERIC_READ : GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                                    readOnly ? OPEN_EXISTING : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (standardError == INVALID_HANDLE_VALUE) return Fail("CreateFileW");
    }
    std::wstring desktopName = name + L"\\Default";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.lpDesktop = desktopName.data();
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdError = standardError;
    std::wstring commandLine = L"\"" + std::wstring(argv[1]) + L"\"";
    PROCESS_INFORMATION process{};
    const DWORD started = GetTickCount();
    if (!CreateProcessW(argv[1], commandLine.data(), nullptr, nullptr, standardError != nullptr, 0, nullptr,
                        nullptr, &startup, &process))
        return Fail("CreateProcessW");
    if (standardError != nullptr && !console) CloseHandle(standardError);
    if (!ReportEnd(process, started, kWaitMilliseconds, report)) return 4;
    if (console && !ReportShown(standardError)) return Fail("reading the console");
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    CloseDesktop(desktop);
    CloseWindowStation(station);
    return 0;
}
