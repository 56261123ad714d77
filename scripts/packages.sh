# Installs the Debian packages a step needs, when any is missing.
# Usage: source it, then: need_packages PACKAGE...
need_packages() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' || missing+=("$package")
    done
    ((${#missing[@]} == 0)) && return 0
    local sudo=()
    ((EUID == 0)) || sudo=(sudo)
    echo "Installing ${missing[*]}" >&2
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

BUILD_PACKAGES=(cmake make g++ pkg-config libgtk-3-dev adwaita-icon-theme googletest libgtest-dev)
TEST_PACKAGES=(xvfb xdotool imagemagick tesseract-ocr tesseract-ocr-eng)
