// Preloaded ahead of the C library: sysinfo answers as the system does, but
// with the total that FAKE_TOTAL gives as "UNITS UNIT-SIZE" (totalram and
// mem_unit), so that a test can be on a machine of exactly 2 GiB, or of
// more than this machine has.
#include <dlfcn.h>
#include <sys/sysinfo.h>

#include <cstdio>
#include <cstdlib>

extern "C" __attribute__((visibility("default"))) int sysinfo(struct sysinfo* info) {
    using Call = int (*)(struct sysinfo*);
    static const auto real = reinterpret_cast<Call>(dlsym(RTLD_NEXT, "sysinfo"));
    if (real == nullptr || real(info) != 0) return -1;
    unsigned long units = 0;
    unsigned int size = 0;
    const char* total = std::getenv("FAKE_TOTAL");
    if (total != nullptr && std::sscanf(total, "%lu %u", &units, &size) == 2) {
        info->totalram = units;
        info->mem_unit = size;
    }
    return 0;
}
