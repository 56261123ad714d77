# shellcheck shell=bash disable=SC2034  # the package lists are read by the scripts that source this file
# Installs the Debian packages a step needs, when any is missing.
# Usage: source it, then: need_packages PACKAGE...
as_root() {
    if ((EUID == 0)); then "$@"; else sudo "$@"; fi
}

# Installing needs apt-get, and root or a sudo that lets this user in: one
# that asks no password, or one with a terminal to ask at (where the user
# turns out to have no rights, sudo says so itself).
can_install() {
    command -v apt-get >/dev/null || return 1
    ((EUID == 0)) && return 0
    command -v sudo >/dev/null || return 1
    sudo -n true 2>/dev/null || { : </dev/tty; } 2>/dev/null
}

# cannot_install WHAT COMMAND: WHAT is needed, and could not be had here: says
# why, and the command that root runs for it.
cannot_install() {
    local why="apt-get is not installed"
    if command -v apt-get >/dev/null; then
        why="not root, and sudo is not installed"
        ! command -v sudo >/dev/null || why="not root, and sudo would not let $(id -un) in without a password"
    fi
    echo "physmem: please $1 first ($why); as root: $2" >&2
}

# apt_get ARGUMENT...: apt-get as root, without questions. On a new machine
# another apt (unattended-upgrades, at boot) may hold its locks for a while:
# dpkg's lock is waited for up to ten minutes, and an update that finds the
# package lists locked is tried again for as long.
apt_get() {
    local try status errors
    errors=$(mktemp)
    for try in $(seq 60); do
        status=0
        as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@" 2>"$errors" || status=$?
        cat "$errors" >&2
        [[ "$status" != 0 && "$1" == update ]] && grep -q 'Could not get lock' "$errors" || break
        echo "physmem: apt's package lists are locked by another apt; trying again in 10 s ($try of 60)" >&2
        sleep 10
    done
    rm -f "$errors"
    return "$status"
}

# installed PACKAGE: whether it is installed, or, for a virtual name
# (qemu-user-static on unstable), a package installed that provides it.
installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'ok installed' && return 0
    dpkg-query -W -f='${Status}|${Provides}\n' 2>/dev/null |
        awk -F'|' -v name="$1" '$1 ~ /ok installed/ { n = split($2, provided, /, */)
            for (i = 1; i <= n; i++) { split(provided[i], word, " "); if (word[1] == name) found = 1 } }
            END { exit !found }'
}

missing_packages() {  # PACKAGE...: those of them not installed
    local package
    for package in "$@"; do
        installed "$package" || echo "$package"
    done
}

need_packages() {
    local missing
    mapfile -t missing < <(missing_packages "$@")
    ((${#missing[@]} == 0)) && return 0
    can_install || { cannot_install "install these packages" "apt-get install --no-install-recommends ${missing[*]}"; return 1; }
    echo "Installing ${missing[*]}" >&2
    apt_get update -q
    apt_get install -y -q --no-install-recommends --no-remove "${missing[@]}"
}

# want_packages PACKAGE...: as need_packages, but a package that cannot be
# had (the archive of unstable between two uploads, two packages that cannot
# be installed together) costs only itself: after one call for all fails,
# each is installed on its own, never removing another, and those left out
# are named, here and in $UNAVAILABLE_PACKAGES. The tests that need them
# say they skipped, and why.
UNAVAILABLE_PACKAGES=()
want_packages() {
    need_packages "$@" && return 0
    can_install || return 1
    local package
    for package in $(missing_packages "$@"); do
        apt_get install -y -q --no-install-recommends --no-remove "$package" >/dev/null ||
            UNAVAILABLE_PACKAGES+=("$package")
    done
    ((${#UNAVAILABLE_PACKAGES[@]} == 0)) ||
        echo "physmem: these packages could not be installed: ${UNAVAILABLE_PACKAGES[*]}" >&2
}

# need_build_depends: what debian/control's Build-Depends name (build-essential
# among them, which dpkg-buildpackage requires of every source package).
need_build_depends() {
    dpkg-checkbuilddeps >/dev/null 2>&1 && return 0
    can_install || { cannot_install "install the build dependencies" "apt-get build-dep ./"; return 1; }
    apt_get update -q
    apt_get build-dep -y -q --no-install-recommends ./
}

# Wine runs the 32-bit Windows build, so the machine takes i386 packages.
need_i386() {
    dpkg --print-foreign-architectures | grep -qx i386 && return 0
    can_install || { cannot_install "add the i386 architecture" "dpkg --add-architecture i386"; return 1; }
    as_root dpkg --add-architecture i386
}

BUILD_PACKAGES=(build-essential cmake make g++ pkg-config libgtk-3-dev adwaita-icon-theme googletest libgtest-dev dpkg-dev gettext)
TEST_PACKAGES=(xvfb openbox x11-utils valgrind xdotool imagemagick tesseract-ocr tesseract-ocr-eng
               debhelper devscripts blhc lintian mandoc man-db groff-base unzip clang clang-tidy shellcheck
               locales strace libcap2-bin tesseract-ocr-deu tesseract-ocr-jpn fonts-ipafont-gothic weston)
# The box under other window managers, with a stalled display, on a session
# bus read by AT-SPI and with none, and its window icon (an SVG).
TEST_PACKAGES+=(mutter kwin-x11 kwin-wayland socat dbus-daemon dbus-x11 at-spi2-core python3-pyatspi librsvg2-common)
# The Debian package tests: autopkgtest, reprotest with what its variations
# need, and mmdebstrap for the build in a tree of its own.
TEST_PACKAGES+=(autopkgtest reprotest faketime disorderfs mmdebstrap)
# The runner test's user whom sudo does not let in.
TEST_PACKAGES+=(sudo)
# x32's C library, whose names the lookups are checked against.
TEST_PACKAGES+=(libc6-dev-x32)
COVERAGE_PACKAGES=(gcovr)
WINDOWS_PACKAGES=(g++-mingw-w64-i686-win32 gcc-mingw-w64-i686-win32 librsvg2-bin icoutils wine wine32:i386 python3
                  osslsigncode openssl)
# The console test runs the program under script(1): bsdutils, which
# unstable no longer counts as Essential.
WINDOWS_PACKAGES+=(bsdutils)
# The i386 build (Debian's i686 compiler, run natively) and the builds for
# Debian's other architectures (cross-built against a tree that mmdebstrap
# extracts, run under qemu-user, for a normal user in a user namespace that
# uidmap maps); valgrind needs the i386 loader's symbols, and the 32-bit GTK
# its own SVG loader for the box's icon.
CROSS_PACKAGES=(g++-i686-linux-gnu libgtk-3-dev:i386 librsvg2-common:i386 libc6-dbg:i386 qemu-user-static mmdebstrap uidmap
                g++-aarch64-linux-gnu g++-arm-linux-gnueabihf g++-arm-linux-gnueabi g++-powerpc64le-linux-gnu
                g++-s390x-linux-gnu g++-riscv64-linux-gnu)
# tests/kernel/run.sh ARCH: the architecture's compiler and its qemu-system
# (of each, only what ARCH needs), mmdebstrap for its tree, and cpio for its
# initramfs.
KERNEL_TOOLS=(mmdebstrap cpio)
KERNEL_PACKAGES_s390x=(g++-s390x-linux-gnu qemu-system-misc)
KERNEL_PACKAGES_ppc64el=(g++-powerpc64le-linux-gnu qemu-system-ppc)
KERNEL_PACKAGES_arm64=(g++-aarch64-linux-gnu qemu-system-arm)
KERNEL_PACKAGES_armhf=(g++-arm-linux-gnueabihf qemu-system-arm)
KERNEL_PACKAGES=("${KERNEL_TOOLS[@]}" "${KERNEL_PACKAGES_s390x[@]}" "${KERNEL_PACKAGES_ppc64el[@]}"
                 "${KERNEL_PACKAGES_arm64[@]}" "${KERNEL_PACKAGES_armhf[@]}")
