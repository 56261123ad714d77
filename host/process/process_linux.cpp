#include <fcntl.h>
#include <sys/auxv.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>

#include "host/errors/host_error.h"
#include "host/process/borrowed_rights_linux.h"
#include "host/process/program.h"
#include "host/process/standard_error_linux.h"
#include "host/text/translation.h"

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

// The kernel's word, read from the auxiliary vector: no system call, and
// it covers every cause the kernel flags: set-user-ID and set-group-ID,
// file capabilities, and a security module's domain transition (SELinux,
// AppArmor).
bool RunsWithBorrowedRights() { return getauxval(AT_SECURE) != 0; }

void RefuseBorrowedRights() {
    if (!RunsWithBorrowedRights()) return;
    // The real and effective user and group, from the same vector.
    const unsigned long user = getauxval(AT_UID);
    const unsigned long effectiveUser = getauxval(AT_EUID);
    const unsigned long group = getauxval(AT_GID);
    const unsigned long effectiveGroup = getauxval(AT_EGID);
    UseUserLanguage();
    // Beyond the user and group, which it can compare, the program knows only
    // that the kernel flags the rights, not where they came from.
    std::string why = Translated("Will not run with privileges gained at start that its user does not have");
    if (effectiveUser != user)
        why = Translated("Will not run set-user-ID: user %s would write with the rights of user %s",
                         {std::to_string(user), std::to_string(effectiveUser)});
    else if (effectiveGroup != group)
        why = Translated("Will not run set-group-ID: group %s would write with the rights of group %s",
                         {std::to_string(group), std::to_string(effectiveGroup)});
    throw HostError(EPERM, why, AppTitle());
}

}  // namespace host
