#!/usr/bin/env bash
# The Debian package built where nothing but what it declares is installed,
# on each release named after $3 (bookworm, trixie, sid), all at once: a
# buildd tree of the release (mmdebstrap, from this machine's apt mirrors),
# the source tarball of the build folder $2 unpacked there, apt-get
# build-dep, then dpkg-buildpackage (source and binary) with the tests on.
# The build's tests all pass and none is skipped, so Build-Depends names every
# tool they run; that release's lintian finds nothing (lintian.sh). Then
# the package's autopkgtest (debian/tests), as Debian's CI runs it, in a
# minimal tree of the same release that is the test's own, so that neither
# what the build installed nor a dpkg busy on this machine can touch it.
# Needs root; the trees go with the test's folder.
# shellcheck source=../program/lib.sh
source "$(dirname "$0")/../program/lib.sh"
# shellcheck source=../../scripts/apt_sources.sh
source "$(dirname "$0")/../../scripts/apt_sources.sh"
# shellcheck source=lintian.sh
source "$(dirname "$0")/lintian.sh"
build=$(realpath "$2")
version=$3
shift 3
releases=("$@")
arch=$(dpkg --print-architecture)

if ((EUID != 0)) || ! unshare -m true 2>/dev/null; then
    skip "a build in a tree of its own" "needs root and mount namespaces"
    finish
fi
need_tools mmdebstrap
make_source_tarball "$build"

# in_tree TREE COMMAND: runs COMMAND (sh) in TREE as root, with /proc and
# /dev mounted in a mount namespace of its own, so that they go with it. The
# tree is bound onto itself: a root that is a mount point lets the tests
# inside make mount namespaces of their own.
in_tree() {
    timeout 1500 unshare -m --propagation private bash -c '
        set -e
        mount --bind "$1" "$1"
        mount -t proc proc "$1/proc"
        mount --rbind /dev "$1/dev"
        exec chroot "$1" env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive \
            LC_ALL=C.UTF-8 sh -c "$2"' - "$1" "$2"
}

# A release whose archive cannot give what a tree needs today (unstable,
# between two uploads of a library) skips; on any other, that fails.
apt_failed() {  # release what log
    if [[ "$1" == sid ]]; then
        skip "$1: the build" "$2: $(grep -m1 -E '^(E|W):' "$3" || tail -n1 "$3")"
    else
        tail -n 20 "$3" >&2
        fail "$1: $2"
    fi
}

# build_on RELEASE: makes both trees, builds, tests; its findings go to
# $WORK/RELEASE/result (one "fail: ..." or "skip: ...|..." a line).
build_on() {
    local release=$1 dir=$WORK/$1 sources options status
    mkdir -p "$dir"
    mapfile -t sources < <(release_sources "$release")
    mapfile -t options < <(release_apt_options "$release")
    # The package lists stay, for build-dep and for the tests' dependencies.
    mmdebstrap --variant=buildd --skip=cleanup/apt/lists "${options[@]}" "$release" "$dir/tree" \
        "${sources[@]}" >"$dir/mmdebstrap.log" 2>&1 &
    local buildd=$!
    mmdebstrap --variant=minbase --include=autopkgtest --skip=cleanup/apt/lists "${options[@]}" "$release" \
        "$dir/testbed" "${sources[@]}" >"$dir/testbed.log" 2>&1 &
    local testbed=$!
    wait "$buildd" || { apt_failed "$release" "mmdebstrap, the buildd tree" "$dir/mmdebstrap.log"; return; }
    wait "$testbed" || { apt_failed "$release" "mmdebstrap, the test tree" "$dir/testbed.log"; return; }

    tar -xzf "$WORK/tarball/physmem-$version.tar.gz" -C "$dir/tree/root"
    in_tree "$dir/tree" "cd /root/physmem-$version && apt-get build-dep -y -q --no-install-recommends ./" \
        >"$dir/build-dep.log" 2>&1 || { apt_failed "$release" "apt-get build-dep" "$dir/build-dep.log"; return; }
    status=0
    in_tree "$dir/tree" "cd /root/physmem-$version && dpkg-buildpackage -us -uc" >"$dir/build.log" 2>&1 ||
        status=$?
    expect_eq "$release: build in a tree with the Build-Depends only: status" "$status" 0
    ((status == 0)) || grep -nE 'FAIL|\*\*\*Failed|not installed|command not found|error|No space left' "$dir/build.log" |
        tail -n 20 | sed "s/^/$release: /" >&2
    grep -q '^100% tests passed' "$dir/build.log" || fail "$release: the build's tests did not all pass"
    ! grep -A20 '^The following tests did not run:' "$dir/build.log" | grep -q '(Skipped)' ||
        fail "$release: the build skipped tests: $(grep '(Skipped)' "$dir/build.log" | tr -s ' \t' ' ')"
    local deb=$dir/tree/root/physmem_${version}_$arch.deb
    [[ -f "$deb" ]] || { fail "$release: no package was made"; return; }
    in_tree "$dir/tree" "apt-get install -y -q --no-install-recommends lintian" >"$dir/lintian-install.log" 2>&1 ||
        { apt_failed "$release" "apt-get install lintian" "$dir/lintian-install.log"; return; }
    status=0
    in_tree "$dir/tree" "cd /root && lintian --fail-on none -EIL +pedantic physmem_${version}_$arch.changes" \
        >"$dir/lintian.log" 2>"$dir/lintian.err" || status=$?
    sed "s/^/$release: lintian: /" "$dir/lintian.log"
    lintian_failed "$release: lintian -EIL +pedantic" "$status" "$dir/lintian.err" ||
        expect_eq "$release: lintian -EIL +pedantic" "$(lintian_findings "$release" <"$dir/lintian.log")" ""

    # The package and the unpacked source it was built from, in the test tree.
    cp "$deb" "$dir/testbed/root/"
    cp -a "$dir/tree/root/physmem-$version" "$dir/testbed/root/"
    status=0
    in_tree "$dir/testbed" "autopkgtest /root/physmem_${version}_$arch.deb /root/physmem-$version -- null" \
        >"$dir/autopkgtest.log" 2>&1 || status=$?
    ((status == 0)) || { tail -n 30 "$dir/autopkgtest.log" >&2; fail "$release: autopkgtest -- null: status $status"; }
    for test in smoke program; do
        grep -qE "^$test +PASS" "$dir/autopkgtest.log" || fail "$release: autopkgtest: $test did not pass"
    done
    # autopkgtest gives its summary twice: once as each test ends, once at the end.
    grep -E '^(smoke|program) ' "$dir/autopkgtest.log" | awk -v release="$release" '!seen[$0]++ { print release ": " $0 }'
}

# Each release in a subshell of its own, all at once; each reports its
# failures and skips through its exit status and output.
pids=()
for release in "${releases[@]}"; do
    (
        build_on "$release"
        finish
    ) >"$WORK/$release.out" 2>&1 &
    pids+=($!)
done
for index in "${!releases[@]}"; do
    status=0
    wait "${pids[$index]}" || status=$?
    cat "$WORK/${releases[$index]}.out"
    case $status in
        0) ;;
        77) skipped=$((skipped + 1)) ;;
        *) fail "${releases[$index]}: see above" ;;
    esac
done

finish
