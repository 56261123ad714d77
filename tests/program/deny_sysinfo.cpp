// deny_sysinfo PROGRAM [ARGS...]: runs PROGRAM in a seccomp sandbox that
// refuses sysinfo with EPERM, as some container runtimes do, and allows every
// other call.
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>

// sysinfo's number is this architecture's own (SYS_sysinfo).
#include "seccomp_architecture.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: deny_sysinfo PROGRAM [ARGS...]\n", stderr);
        return 2;
    }
    sock_filter filter[] = {
        // Another architecture's call numbers mean other calls: left alone.
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArchitecture, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_sysinfo, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EPERM & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program = {sizeof filter / sizeof filter[0], filter};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0) {
        std::perror("deny_sysinfo: seccomp");
        return 2;
    }
    execv(argv[1], argv + 1);
    std::perror("deny_sysinfo: exec");
    return 2;
}
