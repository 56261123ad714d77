#include <libintl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <clocale>
#include <string>

#include "host/translation.h"

// gettext from the C library. The catalog directory is found beside the
// program itself, so an install into any prefix and a build tree both work.
namespace host {
namespace {

// Constant-initialised: no start-up work for a run that never fails.
bool languageSetUp = false;

bool IsDirectory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The program's own folder; empty where /proc is not mounted.
std::string ProgramDirectory() {
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof path) return {};
    const std::string program(path, static_cast<std::size_t>(length));
    return program.substr(0, program.rfind('/'));
}

// Installed, the catalogs are in ../share/locale beside bin/; in the build
// tree, in share/locale beside the program. Empty when neither is there: the
// C library's own default directory is then the one left to look in.
std::string CatalogDirectory() {
    const std::string directory = ProgramDirectory();
    if (directory.empty()) return {};
    for (const char* relative : {"/../share/locale", "/share/locale"})
        if (IsDirectory(directory + relative)) return directory + relative;
    return {};
}

}  // namespace

void UseUserLanguage() {
    if (languageSetUp) return;
    languageSetUp = true;
    // A locale that is not installed leaves "C": English texts throughout.
    std::setlocale(LC_ALL, "");
    if (const std::string directory = CatalogDirectory(); !directory.empty())
        bindtextdomain(HOST_TEXT_DOMAIN, directory.c_str());
    textdomain(HOST_TEXT_DOMAIN);
}

std::string Translated(const char* text) {
    UseUserLanguage();
    return gettext(text);
}

}  // namespace host
