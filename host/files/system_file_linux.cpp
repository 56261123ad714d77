#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "host/files/system_file.h"

namespace host::system_file {

const int kTooManyFiles = EMFILE;
const int kNotOpen = EBADF;
const int kInUse = EBUSY;
const int kDeviceFull = ENOSPC;

int Create(const std::string& path, Handle& handle) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    handle = fd;
    return fd < 0 ? errno : 0;
}

// A signal arriving before any byte went is no failure of the write, and
// the write is tried again. The program handles no signal, though, so a write
// that keeps answering EINTR (a FUSE file system, a sandbox) has no signal
// behind it: after this many tries it is the failure.
constexpr int kInterruptedWriteTries = 10;

int Write(Handle handle, const char* data, std::size_t size, std::size_t& written) {
    ssize_t n = 0;
    int tries = 0;
    do n = ::write(static_cast<int>(handle), data, size);
    while (n < 0 && errno == EINTR && ++tries < kInterruptedWriteTries);
    written = n < 0 ? 0 : static_cast<std::size_t>(n);
    return n < 0 ? errno : 0;
}

// close() reports deferred write errors (NFS, quotas). Linux releases the
// descriptor even then, so it is never retried, not even after EINTR.
int Close(Handle handle) { return ::close(static_cast<int>(handle)) == 0 ? 0 : errno; }

}  // namespace host::system_file
