#include "host/box/box_calls_linux.h"

namespace host {

bool LookUpAll(BoxCalls& calls) {
#define BOX_CALL HOST_LIBC_LOOKUP
#include "host/libc/libc_calls.def"
    return true;
}

bool HasValue(const BoxCalls& calls, const char* variable) {
    const char* value = calls.getenv(variable);
    return value != nullptr && *value != '\0';
}

}  // namespace host
