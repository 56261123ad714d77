#include "host/cxx_runtime/thread_id_xp_win.h"

#include <windows.h>

// The static runtime of GCC 13 and later (libgcc's win32 threads, which the
// C++ exception code pulls in) compares threads by GetThreadId, new in
// Vista: imported, it would keep Windows XP from loading the program at all,
// though this one-thread program never calls it. The import is taken by this
// stand-in instead, which gets the same number from what XP has: the
// thread's client id, which NtQueryInformationThread reads from the kernel.
namespace host {

namespace {

constexpr int kThreadBasicInformation = 0;

struct ThreadBasicInformation {
    LONG exitStatus;
    void* environmentBlock;
    HANDLE process;
    HANDLE thread;
    ULONG_PTR affinityMask;
    LONG priority;
    LONG basePriority;
};

using QueryInformationThread = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);

}  // namespace

DWORD WINAPI ThreadIdOf(HANDLE thread) {
    if (thread == GetCurrentThread()) return GetCurrentThreadId();
    const auto query = reinterpret_cast<QueryInformationThread>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationThread")));
    ThreadBasicInformation information{};
    if (query == nullptr ||
        query(thread, kThreadBasicInformation, &information, sizeof information, nullptr) < 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(information.thread));
}

}  // namespace host

// The import slot the runtime calls through, under the name the linker would
// otherwise fill from kernel32.
extern "C" DWORD(WINAPI* const threadIdImport)(HANDLE) __asm__("__imp__GetThreadId@4");
extern "C" DWORD(WINAPI* const threadIdImport)(HANDLE) = host::ThreadIdOf;
