#include "tests/fake_system_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "host/files/system_file.h"

namespace fake_system_file {
namespace {

constexpr host::system_file::Handle kHandle = 3;
// A real device that takes nothing goes on taking nothing; past this many
// writes in a row the caller is taken to loop forever.
constexpr int kEndlessWrites = 1000;

Script script;
std::string written;
bool open = false;
std::size_t writeCalls = 0;
int takenNothingInARow = 0;

// Bytes taken or a negated errno; nothing when the write takes everything.
std::optional<long> NextWrite() {
    if (script.writes.empty()) return std::nullopt;
    return script.writes[std::min(writeCalls++, script.writes.size() - 1)];
}

}  // namespace

void Reset(const Script& newScript) {
    script = newScript;
    written.clear();
    open = false;
    writeCalls = 0;
    takenNothingInARow = 0;
}

const std::string& Written() { return written; }
bool HandleOpen() { return open; }

}  // namespace fake_system_file

namespace host::system_file {

using namespace fake_system_file;

const int kTooManyFiles = EMFILE;
const int kNotOpen = EBADF;
const int kInUse = EBUSY;
const int kDeviceFull = ENOSPC;

int Create(const std::string& /*path*/, Handle& handle) {
    if (open) return EMFILE;
    open = true;
    handle = kHandle;
    return 0;
}

int Write(Handle handle, const char* data, std::size_t size, std::size_t& taken) {
    taken = 0;
    if (!open || handle != kHandle) return EBADF;
    const std::optional<long> outcome = NextWrite();
    if (outcome && *outcome < 0) return static_cast<int>(-*outcome);
    taken = outcome ? std::min(size, static_cast<std::size_t>(*outcome)) : size;
    written.append(data, taken);
    takenNothingInARow = taken == 0 ? takenNothingInARow + 1 : 0;
    if (takenNothingInARow == kEndlessWrites) {
        ADD_FAILURE() << "a write that takes nothing is retried endlessly";
        return EIO;
    }
    return 0;
}

int Close(Handle handle) {
    if (!open || handle != kHandle) return EBADF;
    open = false;
    return script.closeError;
}

}  // namespace host::system_file
