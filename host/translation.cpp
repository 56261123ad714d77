#include "host/translation.h"

namespace host {

std::string Translated(const char* text, std::initializer_list<std::string_view> arguments) {
    const std::string format = CatalogText(text);
    const auto* argument = arguments.begin();
    std::string result;
    std::size_t from = 0;
    for (std::size_t at = format.find('%'); at != std::string::npos && at + 1 < format.size();
         at = format.find('%', from)) {
        result.append(format, from, at - from);
        from = at + 2;
        const char directive = format[at + 1];
        if (directive == '%') {
            result += '%';
        } else if (directive == 's' && argument != arguments.end()) {
            result += *argument++;
        } else {
            // Kept as it is; the character after it is looked at afresh.
            result += '%';
            from = at + 1;
        }
    }
    return result.append(format, from);
}

}  // namespace host
