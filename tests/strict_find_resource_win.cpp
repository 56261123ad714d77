// FindResourceExW as Microsoft documents it: the resource in exactly the
// language asked for, or none (ERROR_RESOURCE_LANG_NOT_FOUND). Wine's own
// falls back to the language's neutral block, and further, by itself, so a
// look-up that leaves a region's fallback to the loader would pass under
// Wine and give English on Windows. Linked into a test, it takes the place of
// the import every call of FindResourceExW goes through.
#include <windows.h>

#include <gtest/gtest.h>

namespace {

struct LanguageSearch {
    WORD wanted;
    bool found;
};

BOOL CALLBACK NoteLanguage(HMODULE /*module*/, LPCWSTR /*type*/, LPCWSTR /*name*/, WORD language, LONG_PTR data) {
    auto* search = reinterpret_cast<LanguageSearch*>(data);
    search->found = search->found || language == search->wanted;
    return TRUE;
}

HRSRC WINAPI StrictFindResourceExW(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language) {
    using Find = HRSRC(WINAPI*)(HMODULE, LPCWSTR, LPCWSTR, WORD);
    // GetProcAddress gives every function one type; the void* between says so.
    static const auto real = reinterpret_cast<Find>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "FindResourceExW")));
    LanguageSearch search{language, false};
    EnumResourceLanguagesW(module, type, name, NoteLanguage, reinterpret_cast<LONG_PTR>(&search));
    if (!search.found) {
        SetLastError(ERROR_RESOURCE_LANG_NOT_FOUND);
        return nullptr;
    }
    return real(module, type, name, language);
}

}  // namespace

// The import's own name, as the 32-bit linker spells it.
extern "C" {
HRSRC(WINAPI* imported_find_resource)(HMODULE, LPCWSTR, LPCWSTR, WORD)
__asm__("__imp__FindResourceExW@16") = StrictFindResourceExW;
}

namespace {

// The first block of the string table: English (the keys) and each language
// without its region; no block for a region.
TEST(StrictFindResource, FindsOnlyTheLanguageAskedFor) {
    const auto* block = MAKEINTRESOURCEW(1);
    EXPECT_NE(FindResourceExW(nullptr, RT_STRING, block, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)), nullptr);
    EXPECT_NE(FindResourceExW(nullptr, RT_STRING, block, MAKELANGID(LANG_GERMAN, SUBLANG_NEUTRAL)), nullptr);
    EXPECT_EQ(FindResourceExW(nullptr, RT_STRING, block, MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN_AUSTRIAN)), nullptr);
    EXPECT_EQ(GetLastError(), 1815u);  // ERROR_RESOURCE_LANG_NOT_FOUND
    EXPECT_EQ(FindResourceExW(nullptr, RT_STRING, block, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_UK)), nullptr);
}

}  // namespace
