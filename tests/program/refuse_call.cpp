// refuse_call CALL ERRNO VALUE PROGRAM [ARGS...]: runs PROGRAM in a seccomp
// sandbox where every CALL (write, clone, clone3 or pipe2) fails with ERRNO
// before the kernel does any of its work, as a sandbox, a FUSE file system or
// a kernel short of memory answers; VALUE limits that to calls whose telling
// argument has that value ("any" for all): write's descriptor.
// Every other call is allowed. Descriptors above 2 are closed first, so that
// the program's first file is descriptor 3, as when it is started from a shell.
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
    // Which of its arguments VALUE is compared with.
    unsigned argument;
};
// fork() is clone to the kernel, a new thread clone3.
constexpr Call kCalls[] = {
    {"write", SYS_write, 0}, {"clone", SYS_clone, 0}, {"clone3", SYS_clone3, 0}, {"pipe2", SYS_pipe2, 0}};

const Call* Find(const char* name) {
    for (const Call& call : kCalls)
        if (std::strcmp(call.name, name) == 0) return &call;
    return nullptr;
}

int Usage() {
    std::fputs("usage: refuse_call write|clone|clone3|pipe2 ERRNO VALUE|any PROGRAM [ARGS...]\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) return Usage();
    const Call* call = Find(argv[1]);
    const long error = std::strtol(argv[2], nullptr, 10);
    const bool anyValue = std::strcmp(argv[3], "any") == 0;
    const long value = anyValue ? 0 : std::strtol(argv[3], nullptr, 0);
    // Past the value's test: to the refusal, or for another value to the
    // allowance.
    const __u8 otherValue = anyValue ? 0 : 1;
    if (call == nullptr || error <= 0 || error > 4095) return Usage();
    // seccomp_data holds each argument in 64 bits of the machine's byte order:
    // the low 32 bits come first on a little-endian machine, last on a
    // big-endian one (s390x).
    constexpr std::size_t kLowWord = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__ ? sizeof(__u32) : 0;
    const auto argumentOffset =
        static_cast<__u32>(offsetof(seccomp_data, args) + sizeof(__u64) * call->argument + kLowWord);
    const auto refused = static_cast<unsigned>(SECCOMP_RET_ERRNO | (static_cast<unsigned>(error) & SECCOMP_RET_DATA));
    sock_filter filter[] = {
        // Another architecture's call numbers mean other calls: left alone.
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArchitecture, 0, 5),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(call->number), 0, 3),
        // The telling argument's low 32 bits.
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, argumentOffset),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(value), 0, otherValue),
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
