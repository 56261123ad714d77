#pragma once
// The architecture the sandbox helpers and the program under test are built
// for, as the kernel names it in seccomp_data: a filter must check it, since
// a call's number means another call on another architecture.
#include <linux/audit.h>
#include <linux/types.h>

#if defined(__x86_64__)
constexpr __u32 kArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__i386__)
constexpr __u32 kArchitecture = AUDIT_ARCH_I386;
#elif defined(__aarch64__)
constexpr __u32 kArchitecture = AUDIT_ARCH_AARCH64;
#elif defined(__arm__)
constexpr __u32 kArchitecture = AUDIT_ARCH_ARM;
#elif defined(__powerpc64__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr __u32 kArchitecture = AUDIT_ARCH_PPC64LE;
#elif defined(__s390x__)
constexpr __u32 kArchitecture = AUDIT_ARCH_S390X;
#elif defined(__mips__) && _MIPS_SIM == _ABI64 && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr __u32 kArchitecture = AUDIT_ARCH_MIPSEL64;
#elif defined(__riscv) && __riscv_xlen == 64
constexpr __u32 kArchitecture = AUDIT_ARCH_RISCV64;
#elif defined(__loongarch64)
constexpr __u32 kArchitecture = AUDIT_ARCH_LOONGARCH64;
#else
#error "name this architecture's AUDIT_ARCH_ value"
#endif
