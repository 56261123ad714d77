#include "memory/value_text.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <random>
#include <string>

namespace {

struct Case {
    std::int32_t field;
    const char* text;
};

TEST(SignPositionText, IgnoresTheLocale) {
    // A locale that groups digits ("1.234.567.890") and has its own minus
    // sign rules, made here: the machine may have none installed.
    const std::filesystem::path locales =
        std::filesystem::temp_directory_path() / ("value_text_test." + std::to_string(std::random_device{}()));
    ASSERT_TRUE(std::filesystem::create_directory(locales));
    const std::string made = (locales / "de_DE.UTF-8").string();
    // The files are in this program's byte order, which under an emulator
    // (s390x on x86-64) is not that of the machine's localedef.
    const char* byteOrder = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__ ? "--big-endian" : "--little-endian";
    ASSERT_EQ(std::system(("localedef " + std::string(byteOrder) + " -i de_DE -f UTF-8 '" + made + "' 2>/dev/null").c_str()),
              0)
        << "localedef could not make de_DE.UTF-8";
    ASSERT_EQ(setenv("LOCPATH", locales.c_str(), 1), 0);
    // The C library's locale, which the program itself sets up when it fails;
    // it never sets a C++ global locale.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    ASSERT_STREQ(std::localeconv()->thousands_sep, ".") << "the locale groups no digits";
    ASSERT_NE(std::localeconv()->grouping[0], '\0');

    const Case cases[] = {
        {1234567890, " 1234567890"},
        {-1234567890, "-1234567890"},
        {std::numeric_limits<std::int32_t>::min(), "-2147483648"},
    };
    for (const Case& c : cases) EXPECT_EQ(memory::SignPositionText(c.field), c.text) << c.field;

    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
    std::filesystem::remove_all(locales);
}

}  // namespace
