#include "host/cxx_runtime/thread_id_xp_win.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

using GetThreadIdCall = DWORD(WINAPI*)(HANDLE);

// The system's own GetThreadId (Vista and later, and Wine): this test links
// the stand-in, which takes the import's name.
GetThreadIdCall SystemGetThreadId() {
    return reinterpret_cast<GetThreadIdCall>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetThreadId")));
}

DWORD WINAPI Wait(void* event) { return WaitForSingleObject(static_cast<HANDLE>(event), INFINITE); }

TEST(ThreadIdOf, GivesTheIdTheSystemGivesForEveryHandle) {
    const GetThreadIdCall system = SystemGetThreadId();
    ASSERT_NE(system, nullptr);

    HANDLE own = nullptr;
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &own, 0, FALSE,
                                DUPLICATE_SAME_ACCESS));
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    DWORD otherId = 0;
    HANDLE other = CreateThread(nullptr, 0, Wait, event, 0, &otherId);
    ASSERT_NE(other, nullptr);

    const struct {
        const char* what;
        HANDLE handle;
        DWORD id;
    } cases[] = {
        {"this thread, by its pseudo-handle", GetCurrentThread(), GetCurrentThreadId()},
        {"this thread, by a real handle", own, GetCurrentThreadId()},
        {"another thread", other, otherId},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(host::ThreadIdOf(c.handle), c.id) << c.what;
        EXPECT_EQ(host::ThreadIdOf(c.handle), system(c.handle)) << c.what;
    }
    SetEvent(event);
    WaitForSingleObject(other, INFINITE);
    CloseHandle(other);
    CloseHandle(event);
    CloseHandle(own);
}

TEST(ThreadIdOf, AHandleOfNoThreadGivesZeroAndInvalidHandle) {
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    for (HANDLE handle : {static_cast<HANDLE>(nullptr), event}) {
        SetLastError(0);
        EXPECT_EQ(host::ThreadIdOf(handle), 0U);
        EXPECT_EQ(GetLastError(), 6U);  // ERROR_INVALID_HANDLE
    }
    CloseHandle(event);
}

}  // namespace
