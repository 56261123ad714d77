#!/usr/bin/env bash
# reprotest: the Debian package built twice from the source tarball of the
# build folder $2, the second build varied in every way reprotest knows that
# can run here (the environment, build path, time under faketime, kernel
# version, address layout, CPU count, time zone, locale, PATH, umask, home;
# the file order under disorderfs where FUSE works, the host and domain name
# where a user namespace can be made), with the tests on in both: the
# packages are identical. Not varied: the user and group, which needs sudo
# and a second user set aside for it.
source "$(dirname "$0")/../program/lib.sh"
build=$(realpath "$2")
version=$3

need_tools reprotest faketime disorderfs
make_source_tarball "$build"
tar -xzf "$WORK/tarball/physmem-$version.tar.gz" -C "$WORK"
# disorderfs needs FUSE, which a container may lack.
vary=-user_group
mkdir "$WORK/fuse-source" "$WORK/fuse-view"
if disorderfs -q "$WORK/fuse-source" "$WORK/fuse-view" 2>"$WORK/fuse.log"; then
    fusermount -u "$WORK/fuse-view"
else
    vary+=,-fileordering
    skip "the file order variation" "disorderfs: $(head -n1 "$WORK/fuse.log")"
fi
# reprotest varies the host and domain name in a user namespace, which a
# chroot cannot make.
if ! unshare -r --uts true 2>"$WORK/unshare.log"; then
    vary+=,-domain_host
    skip "the host and domain name variation" "unshare -r: $(head -n1 "$WORK/unshare.log")"
fi
status=0
(cd "$WORK/physmem-$version" && env -i PATH="$PATH" TMPDIR="$WORK" \
    timeout 1200 reprotest --vary="$vary" --min-cpus=2 . -- null) >"$WORK/reprotest.log" 2>&1 || status=$?
grep -q '^Reproduction successful$' "$WORK/reprotest.log" ||
    { tail -n 40 "$WORK/reprotest.log" >&2; fail "reprotest: the packages differ (status $status)"; }
passed=$(grep -c '^100% tests passed' "$WORK/reprotest.log" || true)
expect_eq "builds whose tests all passed" "$passed" 2
((passed == 2)) || grep -nE 'tests passed|tests failed|dh_auto_test|nocheck|^ *Start|reprotest:' "$WORK/reprotest.log" | tail -n 40 >&2
grep -A3 '^No differences' "$WORK/reprotest.log"

finish
