#pragma once

// GoogleTest's own hook for a platform's port, found ahead of the stock one
// on the include path. The win32 thread model of MinGW-w64's libstdc++ has no
// std::mutex or std::condition_variable, the only things GoogleTest's
// Notification (a one-shot signal between two threads) needs them for; this
// one is a manual-reset event instead, so the unit tests build with the very
// toolchain and runtime that the program ships with.
#include <windows.h>

namespace testing::internal {

class Notification {
public:
    Notification() : event_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~Notification() { CloseHandle(event_); }
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;

    void Notify() { SetEvent(event_); }
    void WaitForNotification() { WaitForSingleObject(event_, INFINITE); }

private:
    HANDLE event_;
};

}  // namespace testing::internal

#define GTEST_HAS_NOTIFICATION_ 1
