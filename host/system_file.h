#pragma once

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

// Writes all of `data`, resuming after partial writes.
int WriteAll(Handle handle, const std::string& data);

// Closes `handle`; it is gone afterwards even when this fails.
int Close(Handle handle);

// The system's codes for the numbered files' own failures.
extern const int kTooManyFiles;
extern const int kNotOpen;
extern const int kInUse;

}  // namespace host::system_file
