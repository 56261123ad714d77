#pragma once

#include <string>

namespace host {

// `text` in `language`, a Windows language identifier (LANGID), from the
// executable's string table: that language's block, else the block of the
// same language without its region, else `text` itself. CatalogText() asks
// for the user's UI language.
std::string TranslatedInto(const char* text, unsigned short language);

}  // namespace host
