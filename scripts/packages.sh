# Installs the Debian packages a step needs, when any is missing.
# Usage: source it, then: need_packages PACKAGE...
as_root() {
    if ((EUID == 0)); then "$@"; else sudo "$@"; fi
}

need_packages() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' || missing+=("$package")
    done
    ((${#missing[@]} == 0)) && return 0
    echo "Installing ${missing[*]}" >&2
    as_root apt-get update -q
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Wine runs the 32-bit Windows build, so the machine takes i386 packages.
need_i386() {
    dpkg --print-foreign-architectures | grep -qx i386 || as_root dpkg --add-architecture i386
}

BUILD_PACKAGES=(cmake make g++ pkg-config libgtk-3-dev adwaita-icon-theme googletest libgtest-dev gettext)
TEST_PACKAGES=(xvfb xdotool imagemagick tesseract-ocr tesseract-ocr-eng
               dpkg-dev lintian mandoc man-db groff-base unzip
               locales strace tesseract-ocr-deu tesseract-ocr-jpn fonts-ipafont-gothic)
WINDOWS_PACKAGES=(g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix wine wine32:i386 python3)
