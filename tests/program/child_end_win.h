#pragma once

// How a test helper's child ended, as the helpers report it.
#include <windows.h>

#include <cstdio>

// Waits up to `milliseconds` for the child to end, then prints "status N
// after M ms" to `report`, M counted from `started` (a GetTickCount). A child
// still running then is stopped and reported ("still running after S s"):
// false.
inline bool ReportEnd(const PROCESS_INFORMATION& process, DWORD started, DWORD milliseconds,
                      std::FILE* report = stdout) {
    if (WaitForSingleObject(process.hProcess, milliseconds) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 259);
        std::fprintf(report, "still running after %lu s\n", milliseconds / 1000);
        return false;
    }
    const DWORD ended = GetTickCount();
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    std::fprintf(report, "status %lu after %lu ms\n", status, ended - started);
    return true;
}
