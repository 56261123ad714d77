#pragma once

#include <cstdint>
#include <string>

// The program keeps its text in UTF-8; Windows takes and gives UTF-16.
namespace host {

std::wstring Widened(const std::string& utf8);
std::string Narrowed(const std::wstring& utf16);

// The system's own text for a GetLastError code, without its line end.
std::string SystemMessage(std::uint32_t code);

// Raises the failure `what` with the code and the system's text for it.
[[noreturn]] void RaiseSystemError(std::uint32_t code, const std::string& what);

}  // namespace host
