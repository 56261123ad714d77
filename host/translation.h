#pragma once

#include <initializer_list>
#include <string>

// The host's own texts in the user's language. Each text is written in
// English at the point where it is made, and that English text is also its
// key in the message catalogs (gettext on Linux, the executable's string table
// on Windows). Only failures ask for texts, so a successful run never sets up
// a language or opens a catalog.
namespace host {

// Sets up the user's language for everything a failure shows: the host's own
// texts and the system's descriptions of its error codes. Only the first call
// does anything.
void UseUserLanguage();

// `text` in the user's language; `text` itself where no catalog has it.
std::string Translated(const char* text);

// `text` translated, with each "%s" in it replaced by the next of
// `arguments`, in order; a "%s" beyond the last argument stays as it is.
// Nothing in an argument is ever read as a "%s".
std::string Translated(const char* text, std::initializer_list<std::string> arguments);

}  // namespace host
