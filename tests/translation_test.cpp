#include "host/text/translation.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// The unit tests run in English: these are the English texts themselves.
TEST(TranslationTest, ATextNoCatalogHoldsComesBackAsItIs) {
    EXPECT_EQ(host::Translated("Not a text of any catalog"), "Not a text of any catalog");
    EXPECT_EQ(host::Translated("Cannot open \"%s\" for output"), "Cannot open \"%s\" for output");
}

TEST(TranslationTest, ArgumentsFillThePlaceholdersInOrder) {
    struct Case {
        const char* text;
        std::initializer_list<std::string_view> arguments;
        std::string expected;
    };
    const Case cases[] = {
        {"Cannot open \"%s\" on file number %s", {"zof", "7"}, "Cannot open \"zof\" on file number 7"},
        // A path that looks like a placeholder is still only a path.
        {"Cannot open \"%s\" on file number %s", {"%s%d", "7"}, "Cannot open \"%s%d\" on file number 7"},
        {"Cannot write to \"%s\"", {""}, "Cannot write to \"\""},
        // Placeholders beyond the arguments stay; arguments beyond them are dropped.
        {"%s and %s", {"one"}, "one and %s"},
        {"no placeholder", {"unused"}, "no placeholder"},
        {"fatal error %s - %s: %s", {"-5", "physmem", "a: b"}, "fatal error -5 - physmem: a: b"},
        // As in printf, and as msgfmt --check reads a catalog: "%%" is a
        // percent sign and takes no argument; "%%s" is "%" and then "s".
        {"%s is 100%% full", {"zof"}, "zof is 100% full"},
        {"%%s and %s", {"one"}, "%s and one"},
        {"%%%s", {"one"}, "%one"},
        {"50%%", {}, "50%"},
        // Any other "%" is text, the last character included.
        {"%d%s%", {"one"}, "%done%"},
        {"%", {"one"}, "%"},
    };
    for (const Case& c : cases) EXPECT_EQ(host::Translated(c.text, c.arguments), c.expected) << c.text;
}

}  // namespace
