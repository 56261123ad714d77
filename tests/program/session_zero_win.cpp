// Starts a program in session 0 as Wine reports it, where services and, on
// XP and Server 2003, the console user run. Wine puts every process in
// session 1 and answers ProcessIdToSessionId and WTSGetActiveConsoleSessionId
// for the calling process from the session id in its process environment
// block: the helper starts the program suspended, sets that id to 0, and lets
// it run. (Windows itself keeps a process's session in the kernel, where no
// program can set it.)
//
//   session_zero.exe STDERR-FILE PROGRAM
//
// The program runs on this helper's station and desktop, with the file
// STDERR-FILE (created afresh) as its standard error.
// Prints the program's exit status and how long it took to end; a program
// still running after 30 s is stopped and reported.
#include <windows.h>
#include <winternl.h>

#include <cstdio>
#include <string>

#include "child_end_win.h"

namespace {

constexpr DWORD kWaitMilliseconds = 30000;
// Where a 32-bit process environment block holds its SessionId.
constexpr std::size_t kSessionIdOffset = 0x1d4;

int Fail(const char* what) {
    const DWORD error = GetLastError();
    std::printf("%s failed: error %lu\n", what, error);
    return 3;
}

bool SetSessionZero(HANDLE process) {
    PROCESS_BASIC_INFORMATION basic{};
    ULONG size = 0;
    if (NtQueryInformationProcess(process, ProcessBasicInformation, &basic, sizeof basic, &size) != 0) return false;
    const DWORD session = 0;
    SIZE_T written = 0;
    void* field = static_cast<char*>(static_cast<void*>(basic.PebBaseAddress)) + kSessionIdOffset;
    return WriteProcessMemory(process, field, &session, sizeof session, &written) && written == sizeof session;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::printf("usage: session_zero.exe STDERR-FILE PROGRAM\n");
        return 3;
    }
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    const HANDLE standardError = CreateFileW(argv[1], GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS,
                                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (standardError == INVALID_HANDLE_VALUE) return Fail("CreateFileW");
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdError = standardError;
    std::wstring commandLine = L"\"" + std::wstring(argv[2]) + L"\"";
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(argv[2], commandLine.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr, nullptr,
                        &startup, &process))
        return Fail("CreateProcessW");
    CloseHandle(standardError);
    if (!SetSessionZero(process.hProcess)) {
        TerminateProcess(process.hProcess, 259);
        return Fail("setting the session");
    }
    const DWORD started = GetTickCount();
    ResumeThread(process.hThread);
    if (!ReportEnd(process, started, kWaitMilliseconds)) return 4;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 0;
}
