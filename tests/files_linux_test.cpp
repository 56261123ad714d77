#include "host/files/files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

#include "host/files/system_file.h"
#include "tests/files_fixture.h"

namespace {

TEST_F(FilesTest, OpenFailuresCarryTheSystemsNumberAndReason) {
    std::filesystem::create_directory(dir_ / "zof");
    const struct {
        std::string path;
        int number;
        const char* reason;
    } cases[] = {
        {PathOf("zof"), EISDIR, "Is a directory"},
        {PathOf("missing/zof"), ENOENT, "No such file or directory"},
        {PathOf(std::string(300, 'n')), ENAMETOOLONG, "File name too long"},
    };
    for (const auto& c : cases) {
        const host::HostError error = Raised([&] { host::OpenForOutput(1, c.path); });
        EXPECT_EQ(error.Number(), c.number);
        EXPECT_EQ(error.Description(), "Cannot open \"" + c.path + "\" for output: " + c.reason);
        EXPECT_EQ(error.Source(), "physmem");
        EXPECT_EQ(host::FreeFile(), 1) << "a failed open holds no number";
    }
}

TEST_F(FilesTest, AFullDeviceFailsAtCloseAndStillFreesTheNumber) {
    host::OpenForOutput(1, "/dev/full");
    host::Print(1, " 42");  // buffered: the device has not been touched yet
    const host::HostError error = Raised([] { host::Close(1); });
    EXPECT_EQ(error.Number(), ENOSPC);
    EXPECT_EQ(error.Description(), "Cannot write to \"/dev/full\": No space left on device");
    EXPECT_EQ(host::FreeFile(), 1);
    host::Close(1);  // the retry of a failed close does nothing
}

TEST_F(FilesTest, OutputBeyondTheBufferFailsAtPrint) {
    host::OpenForOutput(1, "/dev/full");
    EXPECT_EQ(Raised([] { host::Print(1, std::string(5000, 'x')); }).Number(), ENOSPC);
    host::Close(1);
}

TEST_F(FilesTest, LimitsAreTheSystemsNumbers) {
    for (int n = host::kFirstFileNumber; n <= host::kLastFileNumber; ++n)
        host::OpenForOutput(n, "/dev/null");
    const host::HostError full = Raised([] { host::FreeFile(); });
    EXPECT_EQ(full.Number(), EMFILE);
    EXPECT_EQ(full.Description(), "No free file number: Too many open files");
    EXPECT_EQ(Raised([] { host::OpenForOutput(3, "/dev/null"); }).Number(), EBUSY);
    for (int number = host::kFirstFileNumber; number <= host::kLastFileNumber; ++number) host::Close(number);

    const struct {
        int number;
        const char* text;
    } notOpen[] = {
        {0, "File number 0 is not open: Bad file descriptor"},
        {1, "File number 1 is not open: Bad file descriptor"},
        {256, "File number 256 is not open: Bad file descriptor"},
    };
    for (const auto& c : notOpen) {
        const host::HostError error = Raised([&] { host::Print(c.number, "x"); });
        EXPECT_EQ(error.Number(), 9);  // EBADF
        EXPECT_EQ(error.Description(), c.text);
    }
    const host::HostError outOfRange = Raised([] { host::OpenForOutput(256, "/dev/null"); });
    EXPECT_EQ(outOfRange.Number(), 9);
    EXPECT_EQ(outOfRange.Description(), "Cannot open \"/dev/null\" on file number 256: Bad file descriptor");
}

}  // namespace

namespace {

// The system layer passes the system's failures up as they are: a failing
// close or write is never taken for success.
TEST(SystemFile, FailuresOfTheRealCallsComeBackAsTheirErrno) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    close(pipeEnds[0]);  // the reader is gone
    const int fullDevice = open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fullDevice, 0);
    const int closed = dup(fullDevice);
    close(closed);
    // As the program does at start: the write fails instead of killing.
    const auto oldPipeAction = std::signal(SIGPIPE, SIG_IGN);

    std::size_t written = 99;
    EXPECT_EQ(host::system_file::Write(pipeEnds[1], "x", 1, written), EPIPE);
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(host::system_file::Write(fullDevice, "x", 1, written), ENOSPC);
    EXPECT_EQ(host::system_file::WriteAll(closed, " 42"), EBADF);
    EXPECT_EQ(host::system_file::Close(closed), EBADF);

    std::signal(SIGPIPE, oldPipeAction);
    EXPECT_EQ(host::system_file::Close(pipeEnds[1]), 0);
    EXPECT_EQ(host::system_file::Close(fullDevice), 0);
}

}  // namespace

namespace {

// A pipe with no room left, so that a write on it blocks until a signal
// interrupts it or a reader makes room; SIGALRM, caught without SA_RESTART,
// every millisecond, so that each blocked write ends in EINTR.
class InterruptedWrite : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(pipe(ends_), 0);
        fcntl(ends_[1], F_SETFL, O_NONBLOCK);
        const std::string chunk(4096, 'x');
        while (write(ends_[1], chunk.data(), chunk.size()) > 0) {
        }
        fcntl(ends_[1], F_SETFL, 0);
        struct sigaction action {};
        // setitimer is one system call: safe in the handler on Linux.
        action.sa_handler = [](int) {
            if (interruptions.fetch_add(1) + 1 == stopAfter) SetTimer(0);
        };
        sigaction(SIGALRM, &action, &oldAction_);
        interruptions = 0;
        SetTimer(1000);
    }
    void TearDown() override {
        SetTimer(0);
        stopAfter = 0;
        sigaction(SIGALRM, &oldAction_, nullptr);
        close(ends_[0]);
        close(ends_[1]);
    }
    static void SetTimer(long microseconds) {
        const itimerval timer{{0, microseconds}, {0, microseconds}};
        setitimer(ITIMER_REAL, &timer, nullptr);
    }
    void Drain() const {
        char buffer[4096];
        fcntl(ends_[0], F_SETFL, O_NONBLOCK);
        while (read(ends_[0], buffer, sizeof buffer) > 0) {
        }
    }

    static inline std::atomic<int> interruptions = 0;
    // The alarm after which the handler stops the timer; 0: never.
    static inline std::atomic<int> stopAfter = 0;
    int ends_[2] = {-1, -1};
    struct sigaction oldAction_ {};
};

// The program handles no signal, so a write that keeps answering EINTR has
// none behind it: it is tried a few times, then reported.
TEST_F(InterruptedWrite, EveryTryInterruptedIsTheFailureEintr) {
    std::size_t written = 99;
    EXPECT_EQ(host::system_file::Write(ends_[1], "x", 1, written), EINTR);
    EXPECT_EQ(written, 0u);
    EXPECT_GE(interruptions.load(), 2) << "the write was not tried again";
}

// Interruptions that pass are no failure: the write is tried again and
// takes its bytes once there is room. The timer stops itself after the
// second alarm, so that on a slow machine (an emulated one) no third comes
// before the reader has made room.
TEST_F(InterruptedWrite, AWriteInterruptedTwiceThenGoesThrough) {
    SetTimer(0);
    interruptions = 0;
    stopAfter = 2;
    SetTimer(1000);
    std::thread reader([this] {
        sigset_t alarm;
        sigemptyset(&alarm);
        sigaddset(&alarm, SIGALRM);
        pthread_sigmask(SIG_BLOCK, &alarm, nullptr);
        while (interruptions.load() < 2) std::this_thread::yield();
        Drain();
    });
    std::size_t written = 0;
    EXPECT_EQ(host::system_file::Write(ends_[1], "x", 1, written), 0);
    EXPECT_EQ(written, 1u);
    reader.join();
}

}  // namespace
