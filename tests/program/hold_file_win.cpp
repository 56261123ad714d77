// Holds a file open for reading, as cmd's `type`, .NET's File.ReadAllText or
// an editor does while a program writes it, and runs a program meanwhile.
//
//   hold_file.exe FILE MILLISECONDS read|read-write PROGRAM
//   hold_file.exe FILE STOP-FILE loop
//
// The first form opens FILE for reading, shared for reading alone ("read":
// no writer is let in, as `type` does) or for reading and writing
// ("read-write"), starts PROGRAM in the current folder, closes FILE after
// MILLISECONDS, and prints PROGRAM's exit status and how long it took to end;
// a program still running after 60 s is stopped and reported. The second
// reads FILE over and over, as a `type` loop would, each read holding it open
// for 5 ms and the next one 20 ms later, until STOP-FILE exists (or for 5 minutes at most),
// and prints how many reads found it.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "child_end_win.h"

namespace {

constexpr DWORD kWaitMilliseconds = 60000;
constexpr DWORD kLoopHoldMilliseconds = 5;
constexpr DWORD kLoopPauseMilliseconds = 20;
constexpr DWORD kLoopMilliseconds = 300000;

HANDLE OpenForReading(const wchar_t* path, DWORD sharing) {
    return CreateFileW(path, GENERIC_READ, sharing, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

int Fail(const char* what) {
    const DWORD error = GetLastError();
    std::printf("%s failed: error %lu\n", what, error);
    return 3;
}

int ReadInALoop(const wchar_t* path, const wchar_t* stop) {
    const DWORD started = GetTickCount();
    unsigned long reads = 0;
    while (GetFileAttributesW(stop) == INVALID_FILE_ATTRIBUTES && GetTickCount() - started < kLoopMilliseconds) {
        const HANDLE file = OpenForReading(path, FILE_SHARE_READ);
        if (file == INVALID_HANDLE_VALUE) continue;
        char buffer[64];
        DWORD read = 0;
        ReadFile(file, buffer, sizeof buffer, &read, nullptr);
        Sleep(kLoopHoldMilliseconds);
        CloseHandle(file);
        ++reads;
        Sleep(kLoopPauseMilliseconds);
    }
    std::printf("%lu reads\n", reads);
    return 0;
}

int HoldWhileRunning(const wchar_t* path, DWORD milliseconds, DWORD sharing, wchar_t* program) {
    const HANDLE file = OpenForReading(path, sharing);
    if (file == INVALID_HANDLE_VALUE) return Fail("CreateFileW");
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    std::wstring commandLine = L"\"" + std::wstring(program) + L"\"";
    PROCESS_INFORMATION process{};
    const DWORD started = GetTickCount();
    if (!CreateProcessW(program, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return Fail("CreateProcessW");
    WaitForSingleObject(process.hProcess, milliseconds);
    CloseHandle(file);
    if (!ReportEnd(process, started, kWaitMilliseconds)) return 4;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring mode = argc >= 4 ? argv[3] : L"";
    if (argc == 4 && mode == L"loop") return ReadInALoop(argv[1], argv[2]);
    if (argc == 5 && (mode == L"read" || mode == L"read-write"))
        return HoldWhileRunning(argv[1], std::wcstoul(argv[2], nullptr, 10),
                                mode == L"read" ? FILE_SHARE_READ : FILE_SHARE_READ | FILE_SHARE_WRITE, argv[4]);
    std::printf("usage: hold_file.exe FILE MILLISECONDS read|read-write PROGRAM\n"
                "       hold_file.exe FILE STOP-FILE loop\n");
    return 3;
}
