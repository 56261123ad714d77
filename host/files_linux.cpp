#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "host/files.h"
#include "host/host_error.h"
#include "host/posix_io.h"

namespace host {
namespace {

constexpr std::size_t kBufferSize = 4096;

struct OpenFile {
    int fd = -1;
    std::string path;
    std::string buffered;
};

// Indexed by file number; slot 0 is never used.
std::array<OpenFile, kLastFileNumber + 1> files;

[[noreturn]] void Raise(int number, const std::string& what) {
    throw HostError(number, what + ": " + std::strerror(number), AppTitle());
}

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

OpenFile* Slot(int fileNumber) {
    if (fileNumber < kFirstFileNumber || fileNumber > kLastFileNumber) return nullptr;
    return &files[static_cast<std::size_t>(fileNumber)];
}

OpenFile& OpenFileAt(int fileNumber) {
    OpenFile* file = Slot(fileNumber);
    if (file == nullptr || file->fd < 0)
        Raise(EBADF, "File number " + std::to_string(fileNumber) + " is not open");
    return *file;
}

void Flush(OpenFile& file) {
    const int error = WriteAll(file.fd, file.buffered);
    file.buffered.clear();
    if (error != 0) Raise(error, "Cannot write to " + Quoted(file.path));
}

}  // namespace

int FreeFile() {
    for (int number = kFirstFileNumber; number <= kLastFileNumber; ++number)
        if (Slot(number)->fd < 0) return number;
    Raise(EMFILE, "No free file number");
}

void OpenForOutput(int fileNumber, const std::string& path) {
    OpenFile* file = Slot(fileNumber);
    if (file == nullptr || file->fd >= 0)
        Raise(file == nullptr ? EBADF : EBUSY,
              "Cannot open " + Quoted(path) + " on file number " + std::to_string(fileNumber));
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) Raise(errno, "Cannot open " + Quoted(path) + " for output");
    *file = OpenFile{fd, path, {}};
}

void Print(int fileNumber, const std::string& item) {
    OpenFile& file = OpenFileAt(fileNumber);
    file.buffered += item;
    if (file.buffered.size() >= kBufferSize) Flush(file);
}

void Close(int fileNumber) {
    OpenFile* slot = Slot(fileNumber);
    if (slot == nullptr || slot->fd < 0) return;
    const OpenFile file = std::exchange(*slot, OpenFile{});
    const int writeError = WriteAll(file.fd, file.buffered);
    // close() reports deferred write errors (NFS, quotas); after it fails the
    // descriptor is gone all the same, so it is never retried.
    const int closeError = ::close(file.fd) == 0 ? 0 : errno;
    if (writeError != 0) Raise(writeError, "Cannot write to " + Quoted(file.path));
    if (closeError != 0) Raise(closeError, "Cannot close " + Quoted(file.path));
}

}  // namespace host
