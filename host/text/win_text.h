#pragma once

#include <string>

// The program keeps its text in UTF-8; Windows takes and gives UTF-16.
namespace host {

std::wstring Widened(const std::string& utf8);
std::string Narrowed(const std::wstring& utf16);

}  // namespace host
