#include <libintl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <clocale>
#include <string>

#include "host/libc/libc_lookup_linux.h"
#include "host/text/translation.h"

// gettext from the C library. The catalog directory is found beside the
// program itself, so an install into any prefix and a build tree both work;
// where the program cannot see itself (no /proc), the one the build was
// configured to install into.
namespace host {
namespace {

// Constant-initialised: no start-up work for a run that never fails.
bool languageSetUp = false;

// The C library's calls that only setting up a language needs.
struct LanguageCalls {
#define LANGUAGE_CALL HOST_LIBC_MEMBER
#include "host/libc/libc_calls.def"
};

bool LookUpAll(LanguageCalls& calls) {
#define LANGUAGE_CALL HOST_LIBC_LOOKUP
#include "host/libc/libc_calls.def"
    return true;
}

bool IsDirectory(const LanguageCalls& calls, const std::string& path) {
    struct stat info {};
    return calls.stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The program's own folder; empty where /proc is not mounted.
std::string ProgramDirectory(const LanguageCalls& calls) {
    char path[PATH_MAX];
    const ssize_t length = calls.readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof path) return {};
    const std::string program(path, static_cast<std::size_t>(length));
    return program.substr(0, program.rfind('/'));
}

// Installed, the catalogs are in ../share/locale beside bin/; in the build
// tree, in share/locale beside the program. Neither there, or no program
// folder to look in: the configured one. Never the C library's default
// folder, where an installed package's catalogs would stand in for these.
std::string CatalogDirectory(const LanguageCalls& calls) {
    const std::string directory = ProgramDirectory(calls);
    if (!directory.empty())
        for (const char* relative : {"/../share/locale", "/share/locale"})
            if (IsDirectory(calls, directory + relative)) return directory + relative;
    return HOST_LOCALE_DIR;
}

}  // namespace

void UseUserLanguage() {
    if (languageSetUp) return;
    languageSetUp = true;
    // Without these calls, or with a locale that is not installed, the
    // locale stays "C": English texts throughout.
    LanguageCalls calls{};
    if (!LookUpAll(calls)) return;
    calls.setlocale(LC_ALL, "");
    calls.bindtextdomain(HOST_TEXT_DOMAIN, CatalogDirectory(calls).c_str());
    calls.textdomain(HOST_TEXT_DOMAIN);
}

std::string CatalogText(const char* text) {
    UseUserLanguage();
    return gettext(text);
}

}  // namespace host
