#include <windows.h>

#include <array>
#include <string>
#include <utility>

#include "host/files.h"
#include "host/host_error.h"
#include "host/win_text.h"

namespace host {
namespace {

constexpr std::size_t kBufferSize = 4096;

struct OpenFile {
    HANDLE handle = INVALID_HANDLE_VALUE;
    std::string path;
    std::string buffered;

    bool IsOpen() const { return handle != INVALID_HANDLE_VALUE; }
};

// Indexed by file number; slot 0 is never used.
std::array<OpenFile, kLastFileNumber + 1> files;

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

OpenFile* Slot(int fileNumber) {
    if (fileNumber < kFirstFileNumber || fileNumber > kLastFileNumber) return nullptr;
    return &files[static_cast<std::size_t>(fileNumber)];
}

OpenFile& OpenFileAt(int fileNumber) {
    OpenFile* file = Slot(fileNumber);
    if (file == nullptr || !file->IsOpen())
        RaiseSystemError(ERROR_INVALID_HANDLE, "File number " + std::to_string(fileNumber) + " is not open");
    return *file;
}

// Returns 0, or the GetLastError code of the write that failed.
DWORD WriteAll(HANDLE handle, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        DWORD written = 0;
        const auto chunk = static_cast<DWORD>(data.size() - done);
        if (!::WriteFile(handle, data.data() + done, chunk, &written, nullptr)) return GetLastError();
        done += written;
    }
    return 0;
}

void Flush(OpenFile& file) {
    const DWORD error = WriteAll(file.handle, file.buffered);
    file.buffered.clear();
    if (error != 0) RaiseSystemError(error, "Cannot write to " + Quoted(file.path));
}

}  // namespace

int FreeFile() {
    for (int number = kFirstFileNumber; number <= kLastFileNumber; ++number)
        if (!Slot(number)->IsOpen()) return number;
    RaiseSystemError(ERROR_TOO_MANY_OPEN_FILES, "No free file number");
}

void OpenForOutput(int fileNumber, const std::string& path) {
    OpenFile* file = Slot(fileNumber);
    if (file == nullptr || file->IsOpen())
        RaiseSystemError(file == nullptr ? ERROR_INVALID_HANDLE : ERROR_BUSY,
                         "Cannot open " + Quoted(path) + " on file number " + std::to_string(fileNumber));
    const HANDLE handle = CreateFileW(Widened(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        RaiseSystemError(GetLastError(), "Cannot open " + Quoted(path) + " for output");
    *file = OpenFile{handle, path, {}};
}

void Print(int fileNumber, const std::string& item) {
    OpenFile& file = OpenFileAt(fileNumber);
    file.buffered += item;
    if (file.buffered.size() >= kBufferSize) Flush(file);
}

void Close(int fileNumber) {
    OpenFile* slot = Slot(fileNumber);
    if (slot == nullptr || !slot->IsOpen()) return;
    const OpenFile file = std::exchange(*slot, OpenFile{});
    const DWORD writeError = WriteAll(file.handle, file.buffered);
    const DWORD closeError = CloseHandle(file.handle) ? 0 : GetLastError();
    if (writeError != 0) RaiseSystemError(writeError, "Cannot write to " + Quoted(file.path));
    if (closeError != 0) RaiseSystemError(closeError, "Cannot close " + Quoted(file.path));
}

}  // namespace host
