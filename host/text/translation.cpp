#include "host/text/translation.h"

namespace host {

// A walk over the characters, not std::string::find: that one calls the C
// library's memchr, which the Linux program, linked for immediate binding,
// would otherwise import and bind at every start, though only a failure
// ever formats a text.
std::string Translated(const char* text, std::initializer_list<std::string_view> arguments) {
    const std::string format = CatalogText(text);
    const auto* argument = arguments.begin();
    std::string result;
    for (std::size_t at = 0; at < format.size(); ++at) {
        if (format[at] != '%' || at + 1 == format.size()) {
            result += format[at];
            continue;
        }
        const char directive = format[at + 1];
        if (directive == '%') {
            result += '%';
            ++at;
        } else if (directive == 's' && argument != arguments.end()) {
            result += *argument++;
            ++at;
        } else {
            // Kept as it is; the character after it is looked at afresh.
            result += '%';
        }
    }
    return result;
}

}  // namespace host
