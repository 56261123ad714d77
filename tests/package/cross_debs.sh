#!/usr/bin/env bash
# cross_debs.sh ARCH...: the Debian package cross-built for each architecture
# (Debian's names: arm64, armhf, armel, i386, ppc64el, s390x, riscv64) as a
# cross builder would, in a buildd tree of the machine's release that mmdebstrap
# makes from its apt mirror (riscv64's of trixie, where Debian releases it
# first), with crossbuild-essential and apt-get build-dep -a ARCH, from the
# committed sources (git archive). No emulator runs a foreign build's tests
# there, so those builds take the nocheck profile; i386's tests run on this
# kernel (crossbuildcanrunhostbinaries). Then the package's fields are read
# back: a line per architecture with its Architecture, Depends and Suggests,
# and each must name the C library and GTK. Needs root; the trees and logs go
# in build/cross-debs.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=../../scripts/apt_sources.sh
source "$here/scripts/apt_sources.sh"
architectures="arm64 armhf armel i386 ppc64el s390x riscv64"
usage() { echo "usage: tests/package/cross_debs.sh [ARCH...]   (of: $architectures; default: all)"; }
for arch; do
    case " $architectures " in *" $arch "*) continue ;; esac
    [[ "$arch" != -h && "$arch" != --help ]] || { usage; exit 0; }
    echo "cross_debs.sh: not an architecture it builds for: $arch" >&2
    usage >&2
    exit 2
done
# shellcheck disable=SC2086 # the list, word by word
(($# > 0)) || set -- $architectures
out=$here/build/cross-debs
mkdir -p "$out"
mapfile -t sources < <(debian_sources)
((${#sources[@]} > 0)) || { echo "cross_debs.sh: apt has no Debian archive configured" >&2; exit 1; }
suite=$(debian_suite "${sources[@]}")
version=$(dpkg-parsechangelog -l "$here/debian/changelog" -S Version)
failed=0

# tree SUITE ARCH...: a buildd tree of SUITE (made once) that takes packages
# of the architectures named; its path on standard output.
tree() {
    local release=$1 dir list=()
    shift
    dir=$out/$release-tree
    if [[ ! -f "$dir/.complete" ]]; then
        # The release alone, without its updates: a package of the security
        # archive for one architecture and not yet for another would make
        # their Multi-Arch: same libraries differ in version.
        mapfile -t list < <(printf '%s\n' "${sources[@]}" | awk '$3 == "'"$suite"'" { $3 = "'"$release"'"; print }')
        rm -rf "$dir"
        local architectures=amd64 arch
        for arch; do architectures+=",$arch"; done
        mmdebstrap --variant=buildd --architectures="$architectures" --skip=cleanup/apt/lists \
            --include=devscripts "$release" "$dir" "${list[@]}" >"$out/$release-tree.log" 2>&1 ||
            { tail -n 20 "$out/$release-tree.log" >&2; return 1; }
        touch "$dir/.complete"
    fi
    echo "$dir"
}

# build TREE ARCH: the package for ARCH, built in TREE; its log in $out.
build() {
    local dir=$1 arch=$2 options=nocheck profiles=nocheck
    if [[ "$arch" == i386 ]]; then options=crossbuildcanrunhostbinaries profiles=; fi
    rm -rf "$dir/build/physmem-$arch"
    mkdir -p "$dir/build/physmem-$arch"
    git -C "$here" archive HEAD | tar -x -C "$dir/build/physmem-$arch"
    # $1 is the tree, $2 the architecture, $3 and $4 the build's options and
    # profiles.
    timeout 1800 unshare -m --propagation private bash -c '
        set -e
        mount -t proc proc "$1/proc"
        mount --rbind /dev "$1/dev"
        chroot "$1" env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive \
            DEB_BUILD_OPTIONS="$3" DEB_BUILD_PROFILES="$4" sh -c "
            set -e
            dpkg --add-architecture $2
            apt-get update -q
            apt-get install -y -q --no-install-recommends crossbuild-essential-$2
            cd /build/physmem-$2
            apt-get build-dep -y -q --no-install-recommends -a $2 ./
            dpkg-buildpackage -us -uc -b -a $2"
    ' - "$dir" "$arch" "$options" "$profiles" >"$out/$arch.log" 2>&1
}

declare -A releases=()
for arch; do
    release=$suite
    [[ "$arch" != riscv64 || ! "$suite" =~ ^(bookworm|bullseye)$ ]] || release=trixie
    releases[$release]+=" $arch"
done
for release in "${!releases[@]}"; do
    # shellcheck disable=SC2086 # the list of architectures, split
    dir=$(tree "$release" ${releases[$release]}) || { echo "cross_debs.sh: no $release tree" >&2; exit 1; }
    for arch in ${releases[$release]}; do
        start=$(date +%s)
        if ! build "$dir" "$arch"; then
            echo "$arch: FAIL: the build failed ($out/$arch.log)"
            failed=$((failed + 1))
            continue
        fi
        deb=$dir/build/physmem_${version}_$arch.deb
        fields="$(dpkg-deb -f "$deb" Architecture) | $(dpkg-deb -f "$deb" Depends) | $(dpkg-deb -f "$deb" Suggests)"
        echo "$arch ($release, $(($(date +%s) - start)) s): $fields"
        [[ "$fields" =~ ^$arch\ \|\ .*libc6\ \(\>=\ [0-9.]+\).*\|\ libgtk-3-0(t64)?\ \(\>=\ [0-9.]+\)$ ]] ||
            { echo "$arch: FAIL: the fields name no C library version or no GTK"; failed=$((failed + 1)); }
    done
done
((failed == 0))
