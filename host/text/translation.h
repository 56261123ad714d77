#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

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

// The catalog's text for `text` in the user's language, as the catalog holds
// it; `text` itself where no catalog has it.
std::string CatalogText(const char* text);

// `text` in the user's language, read as a printf format that knows only "%s"
// and "%%", as the catalogs are checked: each "%s" is replaced by the next of
// `arguments`, in order, and "%%" by a percent sign. A "%s" beyond the last
// argument, and any other "%", stay as they are. Nothing in an argument is
// ever read as a placeholder. The arguments are read where they are: none is
// copied on the way in.
std::string Translated(const char* text, std::initializer_list<std::string_view> arguments = {});

}  // namespace host
