#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The system's own file calls, under the numbered files. Each returns 0 or
// the system's error code.
namespace host::system_file {

// A file descriptor or a Windows HANDLE.
using Handle = std::intptr_t;
inline constexpr Handle kNoHandle = -1;

// Creates or truncates `path` for writing; an existing file keeps its
// attributes and permissions. `handle` is kNoHandle after a failure.
int Create(const std::string& path, Handle& handle);

// One write of up to `size` bytes; `written` is how many the system took,
// which may be fewer, or none.
int Write(Handle handle, const char* data, std::size_t size, std::size_t& written);

// Closes `handle`; it is gone afterwards even when this fails.
int Close(Handle handle);

// The system's codes for the numbered files' own failures.
extern const int kTooManyFiles;
extern const int kNotOpen;
extern const int kInUse;
// A write that takes no byte: the device has no room.
extern const int kDeviceFull;

// Writes all of `data`, resuming after partial writes. A write that takes
// nothing would never finish, and counts as a full device.
int WriteAll(Handle handle, const std::string& data);

}  // namespace host::system_file
