// The program's string table, built into this test as into physmem.exe, read
// through the program's own look-up, one language after another: every
// language of the catalogs has its own texts, the close and write failures'
// included, and a region the table has no block for gets its language's.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "host/text/translation_win.h"

namespace {

constexpr const char* kCannotClose = "Cannot close \"%s\"";
constexpr const char* kCannotWrite = "Cannot write to \"%s\"";

TEST(StringTable, EveryLanguageAndEachOfItsRegionsGetsItsOwnTexts) {
    const struct {
        const char* name;
        LANGID language;
        const char* text;
        const char* expected;
    } cases[] = {
        {"de_DE", MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), kCannotClose, "„%s“ kann nicht geschlossen werden"},
        {"de_AT", MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN_AUSTRIAN), kCannotClose,
         "„%s“ kann nicht geschlossen werden"},
        {"de_CH", MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN_SWISS), kCannotWrite, "In „%s“ kann nicht geschrieben werden"},
        {"de_DE", MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), kCannotWrite, "In „%s“ kann nicht geschrieben werden"},
        {"es_ES", MAKELANGID(LANG_SPANISH, SUBLANG_SPANISH_MODERN), kCannotClose, "No se puede cerrar «%s»"},
        {"es_MX", MAKELANGID(LANG_SPANISH, SUBLANG_SPANISH_MEXICAN), kCannotWrite, "No se puede escribir en «%s»"},
        {"fr_FR", MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH), kCannotClose, "Impossible de fermer «\u00a0%s\u00a0»"},
        {"fr_CA", MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH_CANADIAN), kCannotWrite, "Impossible d’écrire dans «\u00a0%s\u00a0»"},
        {"ja_JP", MAKELANGID(LANG_JAPANESE, SUBLANG_JAPANESE_JAPAN), kCannotClose, "「%s」を閉じられません"},
        {"ja_JP", MAKELANGID(LANG_JAPANESE, SUBLANG_JAPANESE_JAPAN), kCannotWrite, "「%s」に書き込めません"},
        // English is the keys themselves, in every region.
        {"en_US", MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), kCannotClose, kCannotClose},
        {"en_GB", MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_UK), kCannotWrite, kCannotWrite},
    };
    for (const auto& c : cases) EXPECT_EQ(host::TranslatedInto(c.text, c.language), c.expected) << c.name;
}

TEST(StringTable, ATextTheTableLacksComesBackAsItIs) {
    EXPECT_EQ(host::TranslatedInto("Not a text of the table", MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN)),
              "Not a text of the table");
}

}  // namespace
