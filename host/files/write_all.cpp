/*
 * Builds a complete write out of the platform's single Write calls.
 */
#include "host/files/system_file.h"

namespace host::system_file {

int WriteAll(Handle handle, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        std::size_t written = 0;
        if (const int error = Write(handle, data.data() + done, data.size() - done, written); error != 0)
            return error;
        if (written == 0) return kDeviceFull;
        // For 10 bytes, writes taking 4 and 6 move this to 4, then 10.
        done += written;
    }
    return 0;
}

}  // namespace host::system_file
