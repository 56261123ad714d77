#!/usr/bin/env bash
# The README's Debian recipe in a clone that scripts/run has built in (so it
# holds build/ and a zof): debian/rules still builds, nothing of it needs
# root (no fakeroot, which a normal user may lack), and the source package
# that dpkg-buildpackage -S makes holds neither build/ nor zof. $2 is the
# source tree.
# shellcheck source=../program/lib.sh
source "$(dirname "$0")/../program/lib.sh"
source_dir=$(realpath "$2")
clone=$WORK/physmem
mkdir "$clone"
tar --exclude=./build --exclude=./.git -C "$source_dir" -c . | tar -x -C "$clone"
mkdir -p "$clone/build/native"
printf '# a build folder of scripts/run\n' >"$clone/build/native/CMakeCache.txt"
printf ' 1\n' >"$clone/zof"

planned=$(cd "$clone" && make -s -n -f debian/rules build 2>&1 | head -n 1)
expect_eq "debian/rules build, with build/ in the clone" "$planned" "dh build --buildsystem=cmake"

# A root command that always fails: any step that asks for root fails the build.
(cd "$clone" && env -i PATH="$PATH" dpkg-buildpackage -S -us -uc -d --root-command=false) >"$WORK/source.log" 2>&1 ||
    { tail -n 20 "$WORK/source.log" >&2; fail "dpkg-buildpackage -S, with no root command"; finish; }
tarball=$(find "$WORK" -maxdepth 1 -name 'physmem_*.tar.*')
[[ -n "$tarball" ]] || { fail "no source tarball beside the clone"; finish; }
tar -tf "$tarball" >"$WORK/listed"
stray=$(grep -E '^[^/]+/(build(/|$)|zof$)' "$WORK/listed" || true)
expect_eq "build/ or zof in the source package" "$stray" ""
grep -qx '[^/]*/debian/rules' "$WORK/listed" || fail "the source package holds no debian/rules"

finish
