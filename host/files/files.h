#pragma once

#include <string>

// Numbered sequential files. Every operation raises host::HostError when it
// fails.
namespace host {

inline constexpr int kFirstFileNumber = 1;
inline constexpr int kLastFileNumber = 255;

// The lowest file number that no open file holds.
int FreeFile();

// Creates or truncates `path` and holds it open for output on `fileNumber`.
void OpenForOutput(int fileNumber, const std::string& path);

// Writes `item` as it stands: no separator, no line end. Output is buffered:
// a write error is raised by the Print that fills the buffer (4096 bytes),
// else only by Close.
void Print(int fileNumber, const std::string& item);

// Writes what is buffered and closes the file. The number is free afterwards
// even when this raises; closing a free number does nothing.
void Close(int fileNumber);

}  // namespace host
