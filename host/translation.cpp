#include "host/translation.h"

namespace host {

std::string Translated(const char* text, std::initializer_list<std::string> arguments) {
    const std::string translated = Translated(text);
    std::string result;
    std::size_t from = 0;
    for (const std::string& argument : arguments) {
        const std::size_t at = translated.find("%s", from);
        if (at == std::string::npos) break;
        result.append(translated, from, at - from).append(argument);
        from = at + 2;
    }
    return result.append(translated, from);
}

}  // namespace host
