#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "host/system_file.h"

namespace host::system_file {

const int kTooManyFiles = EMFILE;
const int kNotOpen = EBADF;
const int kInUse = EBUSY;

int Create(const std::string& path, Handle& handle) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    handle = fd;
    return fd < 0 ? errno : 0;
}

int WriteAll(Handle handle, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(static_cast<int>(handle), data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// close() reports deferred write errors (NFS, quotas). Linux releases the
// descriptor even then, so it is never retried, not even after EINTR.
int Close(Handle handle) { return ::close(static_cast<int>(handle)) == 0 ? 0 : errno; }

}  // namespace host::system_file
