// Starts a program on a window station of its own, as a service or a task
// that runs whether or not a user is logged on starts it: a station that no
// user sees, with a desktop of its own.
//
//   other_station.exe PROGRAM [STDERR-FILE [read-only]]
//
// The program gets no standard input or output, and as standard error the
// file STDERR-FILE (created afresh; with "read-only", an existing file opened
// for reading alone, which refuses every write) or no handle at all. Prints
// whether the
// station is visible, then the program's exit status and how long it took to
// end; a program still running after 30 s is stopped and reported.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr DWORD kWaitMilliseconds = 30000;

bool Visible(HWINSTA station) {
    USEROBJECTFLAGS flags{};
    DWORD needed = 0;
    return GetUserObjectInformationW(station, UOI_FLAGS, &flags, sizeof flags, &needed) &&
           (flags.dwFlags & WSF_VISIBLE) != 0;
}

int Fail(const char* what) {
    const DWORD error = GetLastError();
    std::printf("%s failed: error %lu\n", what, error);
    return 3;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2 || argc > 4) {
        std::printf("usage: other_station.exe PROGRAM [STDERR-FILE [read-only]]\n");
        return 3;
    }
    const std::wstring name = L"physmem-test-" + std::to_wstring(GetCurrentProcessId());
    const HWINSTA own = GetProcessWindowStation();
    const HWINSTA station = CreateWindowStationW(name.c_str(), 0, WINSTA_ALL_ACCESS, nullptr);
    if (station == nullptr) return Fail("CreateWindowStationW");
    // A desktop is made on the calling process's station.
    if (!SetProcessWindowStation(station)) return Fail("SetProcessWindowStation");
    const HDESK desktop = CreateDesktopW(L"Default", nullptr, nullptr, 0, GENERIC_ALL, nullptr);
    if (desktop == nullptr) return Fail("CreateDesktopW");
    if (!SetProcessWindowStation(own)) return Fail("SetProcessWindowStation");
    std::printf("station visible: %s\n", Visible(station) ? "yes" : "no");

    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE standardError = nullptr;
    if (argc >= 3) {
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
    if (standardError != nullptr) CloseHandle(standardError);
    if (WaitForSingleObject(process.hProcess, kWaitMilliseconds) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 259);
        std::printf("still running after %lu s\n", kWaitMilliseconds / 1000);
        return 4;
    }
    const DWORD ended = GetTickCount();
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    std::printf("status %lu after %lu ms\n", status, ended - started);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    CloseDesktop(desktop);
    CloseWindowStation(station);
    return 0;
}
