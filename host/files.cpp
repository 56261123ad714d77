#include "host/files.h"

#include <array>
#include <memory>
#include <string>
#include <utility>

#include "host/system_error.h"
#include "host/system_file.h"
#include "host/translation.h"

namespace host {
namespace {

constexpr std::size_t kBufferSize = 4096;

struct OpenFile {
    system_file::Handle handle;
    std::string path;
    std::string buffered;
};

// Indexed by file number; slot 0 is never used. A free number holds null, an
// open file the record made for it. Plain pointers: zeroed memory that no
// code fills at start-up and no destructor empties at exit, where the system
// takes back what a file left open holds.
std::array<OpenFile*, kLastFileNumber + 1> files{};

OpenFile** Slot(int fileNumber) {
    if (fileNumber < kFirstFileNumber || fileNumber > kLastFileNumber) return nullptr;
    return &files[static_cast<std::size_t>(fileNumber)];
}

OpenFile& OpenFileAt(int fileNumber) {
    OpenFile* const* slot = Slot(fileNumber);
    if (slot == nullptr || *slot == nullptr)
        RaiseSystemError(system_file::kNotOpen, Translated("File number %s is not open", {std::to_string(fileNumber)}));
    return **slot;
}

}  // namespace

int FreeFile() {
    for (int number = kFirstFileNumber; number <= kLastFileNumber; ++number)
        if (*Slot(number) == nullptr) return number;
    RaiseSystemError(system_file::kTooManyFiles, Translated("No free file number"));
}

void OpenForOutput(int fileNumber, const std::string& path) {
    OpenFile** slot = Slot(fileNumber);
    if (slot == nullptr || *slot != nullptr)
        RaiseSystemError(slot == nullptr ? system_file::kNotOpen : system_file::kInUse,
                         // TRANSLATORS: the path, then the number; keep them in this order.
                         Translated("Cannot open \"%s\" on file number %s", {path, std::to_string(fileNumber)}));
    system_file::Handle handle = system_file::kNoHandle;
    if (const int error = system_file::Create(path, handle); error != 0)
        RaiseSystemError(error, Translated("Cannot open \"%s\" for output", {path}));
    *slot = new OpenFile{handle, path, {}};
}

void Print(int fileNumber, const std::string& item) {
    OpenFile& file = OpenFileAt(fileNumber);
    file.buffered += item;
    if (file.buffered.size() < kBufferSize) return;
    const int error = system_file::WriteAll(file.handle, file.buffered);
    file.buffered.clear();
    if (error != 0) RaiseSystemError(error, Translated("Cannot write to \"%s\"", {file.path}));
}

void Close(int fileNumber) {
    OpenFile** slot = Slot(fileNumber);
    if (slot == nullptr || *slot == nullptr) return;
    const std::unique_ptr<const OpenFile> file(std::exchange(*slot, nullptr));
    const int writeError = system_file::WriteAll(file->handle, file->buffered);
    const int closeError = system_file::Close(file->handle);
    if (writeError != 0) RaiseSystemError(writeError, Translated("Cannot write to \"%s\"", {file->path}));
    if (closeError != 0) RaiseSystemError(closeError, Translated("Cannot close \"%s\"", {file->path}));
}

}  // namespace host
