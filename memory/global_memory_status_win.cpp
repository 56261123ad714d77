#include <windows.h>

#include "host/errors/system_error.h"
#include "host/text/translation.h"
#include "memory/memory_status.h"

namespace memory {
namespace {

using GlobalMemoryStatusFunction = void(WINAPI*)(MEMORYSTATUS*);

// Bound by name at the first call rather than imported: the executable then
// starts even where the export is missing, and the failure is reported.
// The error code is read before the text is looked up: the look-up's own
// resource calls set the last error, and arguments have no order of
// evaluation.
GlobalMemoryStatusFunction Bind() {
    const HMODULE kernel32 = LoadLibraryW(L"kernel32");
    if (kernel32 == nullptr) {
        const int error = static_cast<int>(GetLastError());
        host::RaiseSystemError(error, host::Translated("Cannot load kernel32"));
    }
    const FARPROC address = GetProcAddress(kernel32, "GlobalMemoryStatus");
    if (address == nullptr) {
        const int error = static_cast<int>(GetLastError());
        host::RaiseSystemError(error, host::Translated("Cannot find GlobalMemoryStatus in kernel32"));
    }
    return reinterpret_cast<GlobalMemoryStatusFunction>(reinterpret_cast<void*>(address));
}

// Bound at the first call that succeeds. A plain pointer, not a function-local
// static: the lock that guards a static's first use, in the static C++
// runtime of GCC 13 and later, waits on condition variables, which Windows XP
// lacks, and its loader would refuse the program. It runs one thread.
GlobalMemoryStatusFunction bound = nullptr;

}  // namespace

void GlobalMemoryStatus(MEMORYSTATUS* lpBuffer) {
    if (bound == nullptr) bound = Bind();
    // Windows fills the whole record and, for a program that is not
    // large-address aware, stops dwTotalPhys at 2^31 - 1 itself.
    bound(lpBuffer);
}

}  // namespace memory
