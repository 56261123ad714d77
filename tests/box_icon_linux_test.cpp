#include "host/box/box_icon_linux.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(IconFor, TheIconBitsOfTheStyleChooseTheIcon) {
    const struct {
        int style;
        GtkMessageType type;
        const char* name;
    } cases[] = {
        {0, GTK_MESSAGE_OTHER, nullptr},
        {16, GTK_MESSAGE_ERROR, "dialog-error"},
        {32, GTK_MESSAGE_QUESTION, "dialog-question"},
        {48, GTK_MESSAGE_WARNING, "dialog-warning"},
        {64, GTK_MESSAGE_INFO, "dialog-information"},
        {48 + 1, GTK_MESSAGE_WARNING, "dialog-warning"},     // OK and Cancel buttons
        {48 + 4096, GTK_MESSAGE_WARNING, "dialog-warning"},  // system modal
        {112, GTK_MESSAGE_OTHER, nullptr},                   // no icon has these bits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        const host::BoxIcon icon = host::IconFor(c.style);
        EXPECT_EQ(icon.type, c.type);
        EXPECT_EQ(icon.name == nullptr ? std::string("(none)") : icon.name,
                  c.name == nullptr ? std::string("(none)") : c.name);
    }
}

}  // namespace
