#include <windows.h>

#include <string>

#include "host/text/translation.h"
#include "host/text/translation_win.h"
#include "host/text/win_text.h"

// The catalogs are a string table in the executable's resources: the English
// block holds each text's key, and every other language's block holds its
// translation under the same number. The block is picked by hand, since
// LoadStringW chooses a language differently on XP than on later Windows.
namespace host {
namespace {

constexpr LANGID kKeys = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
constexpr UINT kStringsPerBlock = 16;

// String `id` of the table in `language`, empty where there is none. A block
// holds 16 strings, each a UTF-16 length and that many characters.
std::wstring TableString(UINT id, LANGID language) {
    const HRSRC found = FindResourceExW(nullptr, RT_STRING, MAKEINTRESOURCEW((id / kStringsPerBlock) + 1), language);
    if (found == nullptr) return {};
    const HGLOBAL loaded = LoadResource(nullptr, found);
    const auto* entry = static_cast<const WCHAR*>(loaded == nullptr ? nullptr : LockResource(loaded));
    if (entry == nullptr) return {};
    for (UINT skipped = 0; skipped < id % kStringsPerBlock; ++skipped) entry += 1 + *entry;
    return {entry + 1, static_cast<std::size_t>(*entry)};
}

// The language, else the same language without its region: the table has
// one block per language, for all its regions.
std::wstring InLanguage(UINT id, LANGID language) {
    std::wstring text = TableString(id, language);
    if (text.empty()) text = TableString(id, MAKELANGID(PRIMARYLANGID(language), SUBLANG_NEUTRAL));
    return text;
}

}  // namespace

// Windows needs no set-up: FormatMessageW already speaks the user's language.
void UseUserLanguage() {}

std::string CatalogText(const char* text) { return TranslatedInto(text, GetUserDefaultUILanguage()); }

std::string TranslatedInto(const char* text, unsigned short language) {
    const std::wstring key = Widened(text);
    // Numbered from 1 with no gaps: the first missing key ends the table.
    for (UINT id = 1;; ++id) {
        const std::wstring candidate = TableString(id, kKeys);
        if (candidate.empty()) return text;
        if (candidate != key) continue;
        const std::wstring translated = InLanguage(id, language);
        return translated.empty() ? std::string(text) : Narrowed(translated);
    }
}

}  // namespace host
