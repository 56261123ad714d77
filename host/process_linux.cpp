#include <fcntl.h>
#include <unistd.h>

#include <csignal>

#include "host/program.h"
#include "host/standard_error_linux.h"

namespace host {
namespace {

bool standardErrorWasClosed = false;

// A descriptor left closed by the parent would be the next one opened:
// `zof` or the display connection would become standard input, output or
// error, and a report would land in the file or on the wire.
void FillClosedStandardDescriptors() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1) continue;
        if (fd == STDERR_FILENO) standardErrorWasClosed = true;
        // The lowest free descriptor is the closed one itself. Without a
        // /dev/null the run goes on as it was started. Each open has its
        // flags fixed, so the fortified open is checked as it is compiled,
        // not by a C library call of its own that every start would bind.
        const int opened = fd == STDIN_FILENO ? open("/dev/null", O_RDONLY) : open("/dev/null", O_WRONLY);
        if (opened < 0) return;
    }
}

}  // namespace

void PrepareProcess() {
    // A pipe without a reader and a file-size limit then fail the write
    // (EPIPE, EFBIG) instead of killing the program before it can report.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    FillClosedStandardDescriptors();
}

bool StandardErrorWasClosed() { return standardErrorWasClosed; }

}  // namespace host
