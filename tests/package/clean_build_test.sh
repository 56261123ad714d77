#!/usr/bin/env bash
# The Debian package built where nothing but what it declares is installed: a
# buildd tree of this machine's release (mmdebstrap, from its apt mirror), the
# source tarball of the build folder $2 unpacked there, apt-get build-dep,
# then dpkg-buildpackage with the tests on. The build's tests all pass, so
# Build-Depends names every tool they run. Needs root; the tree goes with
# the test's folder.
# shellcheck source=../program/lib.sh
source "$(dirname "$0")/../program/lib.sh"
# shellcheck source=../../scripts/apt_sources.sh
source "$(dirname "$0")/../../scripts/apt_sources.sh"
build=$(realpath "$2")
version=$3

if ((EUID != 0)) || ! unshare -m true 2>/dev/null; then
    echo "skipped: a build in a tree of its own (needs root and mount namespaces)"
    finish
    exit 0
fi
command -v mmdebstrap >/dev/null || { fail "mmdebstrap is not installed"; finish; }
mapfile -t sources < <(debian_sources)
((${#sources[@]} > 0)) || { fail "apt has no Debian archive configured"; finish; }
suite=$(debian_suite "${sources[@]}")
tree=$WORK/tree
# The package lists stay, for build-dep.
mmdebstrap --variant=buildd --skip=cleanup/apt/lists "$suite" "$tree" "${sources[@]}" >"$WORK/mmdebstrap.log" 2>&1 ||
    { tail -n 20 "$WORK/mmdebstrap.log" >&2; fail "mmdebstrap"; finish; }
make_source_tarball "$build"
tar -xzf "$WORK/tarball/physmem-$version.tar.gz" -C "$tree/root"

# /proc and /dev in a mount namespace of the build's own, so they go with it.
# $1 is the tree, $2 the unpacked source in it.
status=0
timeout 1200 unshare -m --propagation private bash -c '
    set -e
    mount -t proc proc "$1/proc"
    mount --rbind /dev "$1/dev"
    chroot "$1" env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive sh -c "
        cd $2 && apt-get build-dep -y -q --no-install-recommends ./ && dpkg-buildpackage -us -uc -b"
' - "$tree" "/root/physmem-$version" >"$WORK/build.log" 2>&1 || status=$?
expect_eq "build in a tree with the Build-Depends only: status" "$status" 0
grep -q '^100% tests passed' "$WORK/build.log" || fail "the build's tests did not all pass"
((failures == 0)) || grep -nE 'FAIL|\*\*\*Failed|not installed|command not found|error' "$WORK/build.log" | tail -n 30 >&2
[[ -f "$tree/root/physmem_${version}_$(dpkg --print-architecture).deb" ]] || fail "no package was made"

finish
