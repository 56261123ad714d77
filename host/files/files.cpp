#include "host/files/files.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "host/errors/system_error.h"
#include "host/files/system_file.h"
#include "host/text/translation.h"

namespace host {
namespace {

constexpr std::size_t kBufferSize = 4096;

struct OpenFile {
    system_file::Handle handle;
    std::string path;
    std::string buffered;
};

// Indexed by file number; slot 0 is never used. A free number holds nothing,
// so the table is zeroed memory that no code fills at start-up. The union's
// empty destructor leaves the slots alone at exit, where the system takes
// back what a file left open holds. What other shapes cost a run:
// docs/performance.md, "Where a start goes".
union FileTable {
    std::array<std::optional<OpenFile>, kLastFileNumber + 1> slots{};
    constexpr FileTable() = default;
    // Defaulted, it would be deleted: the slots' own destructor is not trivial.
    ~FileTable() {}  // NOLINT(modernize-use-equals-default)
} files;

std::optional<OpenFile>* Slot(int fileNumber) {
    if (fileNumber < kFirstFileNumber || fileNumber > kLastFileNumber) return nullptr;
    return &files.slots[static_cast<std::size_t>(fileNumber)];
}

OpenFile& OpenFileAt(int fileNumber) {
    std::optional<OpenFile>* slot = Slot(fileNumber);
    if (slot == nullptr || !slot->has_value())
        RaiseSystemError(system_file::kNotOpen, Translated("File number %s is not open", {std::to_string(fileNumber)}));
    return **slot;
}

}  // namespace

int FreeFile() {
    for (int number = kFirstFileNumber; number <= kLastFileNumber; ++number)
        if (!Slot(number)->has_value()) return number;
    RaiseSystemError(system_file::kTooManyFiles, Translated("No free file number"));
}

void OpenForOutput(int fileNumber, const std::string& path) {
    std::optional<OpenFile>* slot = Slot(fileNumber);
    if (slot == nullptr || slot->has_value())
        RaiseSystemError(slot == nullptr ? system_file::kNotOpen : system_file::kInUse,
                         // TRANSLATORS: the path, then the number; keep them in this order.
                         Translated("Cannot open \"%s\" on file number %s", {path, std::to_string(fileNumber)}));
    system_file::Handle handle = system_file::kNoHandle;
    if (const int error = system_file::Create(path, handle); error != 0)
        RaiseSystemError(error, Translated("Cannot open \"%s\" for output", {path}));
    slot->emplace(OpenFile{handle, path, {}});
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
    std::optional<OpenFile>* slot = Slot(fileNumber);
    if (slot == nullptr || !slot->has_value()) return;
    const OpenFile file = std::move(**slot);
    slot->reset();
    const int writeError = system_file::WriteAll(file.handle, file.buffered);
    const int closeError = system_file::Close(file.handle);
    if (writeError != 0) RaiseSystemError(writeError, Translated("Cannot write to \"%s\"", {file.path}));
    if (closeError != 0) RaiseSystemError(closeError, Translated("Cannot close \"%s\"", {file.path}));
}

}  // namespace host
