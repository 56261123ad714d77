// refuse_call CALL ERRNO FD PROGRAM [ARGS...]: runs PROGRAM in a seccomp
// sandbox where every CALL (write, clone or clone3) fails with ERRNO before the
// kernel does any of its work, as a sandbox or a FUSE file system answers; FD
// limits that to calls on that descriptor ("any" for all). Every other call is
// allowed. Descriptors above 2 are closed first, so that the program's first
// file is descriptor 3, as when it is started from a shell.
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "seccomp_architecture.h"

namespace {

struct Call {
    const char* name;
    long number;
};
// fork() is clone to the kernel, a new thread clone3.
constexpr Call kCalls[] = {{"write", SYS_write}, {"clone", SYS_clone}, {"clone3", SYS_clone3}};

long CallNumber(const char* name) {
    for (const Call& call : kCalls)
        if (std::strcmp(call.name, name) == 0) return call.number;
    return -1;
}

int Usage() {
    std::fputs("usage: refuse_call write|clone|clone3 ERRNO FD|any PROGRAM [ARGS...]\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) return Usage();
    const long number = CallNumber(argv[1]);
    const long error = std::strtol(argv[2], nullptr, 10);
    const bool anyDescriptor = std::strcmp(argv[3], "any") == 0;
    const long descriptor = anyDescriptor ? 0 : std::strtol(argv[3], nullptr, 10);
    // Past the descriptor's test: to the refusal, or for another descriptor
    // to the allowance.
    const __u8 otherDescriptor = anyDescriptor ? 0 : 1;
    if (number < 0 || error <= 0 || error > 4095) return Usage();
    const auto refused = static_cast<unsigned>(SECCOMP_RET_ERRNO | (static_cast<unsigned>(error) & SECCOMP_RET_DATA));
    sock_filter filter[] = {
        // Another architecture's call numbers mean other calls: left alone.
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArchitecture, 0, 5),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(number), 0, 3),
        // The descriptor, the call's first argument: its low 32 bits.
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(descriptor), 0, otherDescriptor),
        BPF_STMT(BPF_RET | BPF_K, refused),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program = {sizeof filter / sizeof filter[0], filter};
    if (close_range(3, UINT_MAX, 0) != 0 || prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0) {
        std::perror("refuse_call");
        return 2;
    }
    execv(argv[4], argv + 4);
    std::perror("refuse_call: exec");
    return 2;
}
