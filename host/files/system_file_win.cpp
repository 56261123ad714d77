#include <windows.h>

#include "host/files/system_file.h"
#include "host/text/win_text.h"

namespace host::system_file {

const int kTooManyFiles = ERROR_TOO_MANY_OPEN_FILES;
const int kNotOpen = ERROR_INVALID_HANDLE;
const int kInUse = ERROR_BUSY;
const int kDeviceFull = ERROR_DISK_FULL;

namespace {

// A HANDLE is an opaque pointer-sized value that the numbered files keep as an
// integer; it is never dereferenced here.
HANDLE AsHandle(Handle handle) { return reinterpret_cast<HANDLE>(handle); }  // NOLINT(performance-no-int-to-ptr)
int LastError() { return static_cast<int>(GetLastError()); }

// A reader (cmd's type, an editor, File.ReadAllText) that lets no writer in
// holds zof for a moment: waited out, a try after 50, 100, 200, 400 and
// 800 ms, some 1.5 s in all. One that holds it longer is reported.
constexpr DWORD kFirstRetryMilliseconds = 50;
constexpr int kRetries = 5;

HANDLE OpenForWriting(const std::wstring& path) {
    // Opened as it is and then cut to nothing, rather than CREATE_ALWAYS:
    // that refuses a hidden or system file unless asked for the very
    // attributes it has. Opening it for writing keeps its attributes and
    // still fails with ERROR_ACCESS_DENIED for a read-only file. Shared for
    // reading and writing, as a file is on Linux: another run writing the
    // same file at the same time, or a reader that lets writers in, is no
    // sharing violation.
    return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

HANDLE OpenWaitingOutReaders(const std::wstring& path) {
    HANDLE opened = OpenForWriting(path);
    DWORD pause = kFirstRetryMilliseconds;
    for (int retry = 0; retry < kRetries && opened == INVALID_HANDLE_VALUE; ++retry, pause *= 2) {
        if (LastError() != ERROR_SHARING_VIOLATION) break;
        Sleep(pause);
        opened = OpenForWriting(path);
    }
    return opened;
}

}  // namespace

int Create(const std::string& path, Handle& handle) {
    handle = kNoHandle;
    const HANDLE opened = OpenWaitingOutReaders(Widened(path));
    if (opened == INVALID_HANDLE_VALUE) return LastError();
    if (!SetEndOfFile(opened)) {
        const int error = LastError();
        CloseHandle(opened);
        return error;
    }
    handle = reinterpret_cast<Handle>(opened);
    return 0;
}

int Write(Handle handle, const char* data, std::size_t size, std::size_t& written) {
    DWORD taken = 0;
    const BOOL ok = ::WriteFile(AsHandle(handle), data, static_cast<DWORD>(size), &taken, nullptr);
    written = taken;
    return ok ? 0 : LastError();
}

int Close(Handle handle) { return CloseHandle(AsHandle(handle)) ? 0 : LastError(); }

}  // namespace host::system_file
