#!/usr/bin/env bash
# The test runners themselves: scripts/test runs every workflow preset (but
# coverage, which scripts/coverage runs), goes on after one fails, and ends
# with status 1 naming those that failed; a build package it cannot install
# ends it before any preset, a test package costs only the tests that need
# it. .ci/run runs each of its steps in order and fails with the first that
# fails. Nothing is built or installed: the commands they start are
# stand-ins on PATH that note each call, and fail as the case asks. $1 is
# the source tree.
# shellcheck source=checks.sh
source "$(dirname "$0")/checks.sh"

# The presets, as the presets file names them, read by the real cmake.
mapfile -t presets < <(cd "$root" && cmake --workflow --list-presets | sed -n 's/^ *"\([^"]*\)".*/\1/p' | grep -vx coverage)
((${#presets[@]} > 1)) || fail "no workflow presets read from CMakePresets.json"

# The stand-ins: cmake fails for the presets in FAILING, and for those in
# LACKING as where the mirror lacks the architecture's packages; dpkg says every
# package is installed but those in MISSING, and the i386 architecture
# added; installing anything fails. sudo, which a normal user's run goes
# through, runs what it is given.
stand_ins=$WORK/bin
mkdir "$stand_ins"
calls=$WORK/calls
stand_in() {  # NAME BODY
    printf '#!/bin/sh\necho "%s $*" >>"%s"\n%s\n' "$1" "$calls" "$2" >"$stand_ins/$1"
    chmod +x "$stand_ins/$1"
}
stand_in cmake 'for preset in $FAILING; do [ "$*" = "--workflow --preset $preset" ] && exit 1; done
for preset in $LACKING; do [ "$*" = "--workflow --preset $preset" ] &&
    { echo "debian-root.sh: the mirror lacks packages of $preset: libc6 base-files"; exit 1; }; done; exit 0'
stand_in dpkg-query 'for package; do :; done
for missing in $MISSING; do [ "$package" = "$missing" ] && exit 1; done
printf "install ok installed"'
stand_in dpkg '[ "$*" = --print-foreign-architectures ] && echo i386'
stand_in dpkg-checkbuilddeps 'exit 0'
stand_in apt-get 'exit 100'
stand_in sudo 'exec "$@"'

# run_test FAILING MISSING [LACKING]: runs scripts/test; sets status, err,
# and ran (the presets it ran, in order).
run_test() {
    : >"$calls"
    set +e
    FAILING=$1 MISSING=$2 LACKING=${3:-} PATH=$stand_ins:$PATH timeout 60 bash "$root/scripts/test" >"$WORK/out" 2>"$WORK/err"
    status=$?
    set -e
    err=$(cat "$WORK/err")
    ran=$(sed -n 's/^cmake --workflow --preset //p' "$calls" | tr '\n' ' ')
}
every="${presets[*]} "

run_test "" ""
expect_eq "every preset passes: status" "$status" 0
expect_eq "every preset passes: presets run" "$ran" "$every"
expect_eq "every preset passes: last line" "$(tail -n1 <<<"$err")" "physmem: every preset passed"

for preset in "${presets[@]}"; do
    run_test "$preset" ""
    expect_eq "$preset fails: status" "$status" 1
    expect_eq "$preset fails: presets run" "$ran" "$every"
    expect_eq "$preset fails: last line" "$(tail -n1 <<<"$err")" "physmem: these presets failed: $preset"
done

run_test "${presets[0]} ${presets[-1]}" ""
expect_eq "two fail: status" "$status" 1
expect_eq "two fail: presets run" "$ran" "$every"
expect_eq "two fail: last line" "$(tail -n1 <<<"$err")" "physmem: these presets failed: ${presets[0]} ${presets[-1]}"

# An architecture whose packages the mirror lacks skips its preset, named,
# and costs nothing else; a preset that fails besides still fails the run.
run_test "" "" "${presets[-1]}"
expect_eq "the mirror lacks an architecture: status" "$status" 0
expect_eq "the mirror lacks an architecture: presets run" "$ran" "$every"
grep -qx "physmem: skipped in ${presets[-1]}: the whole preset: the mirror lacks packages of ${presets[-1]}: libc6 base-files" <<<"$err" ||
    fail "the mirror lacks an architecture: no skip line in [$err]"
expect_eq "the mirror lacks an architecture: last line" "$(tail -n1 <<<"$err")" \
    "physmem: every preset passed but these, which could not run here: ${presets[-1]}"
run_test "${presets[0]}" "" "${presets[-1]}"
expect_eq "the mirror lacks an architecture, another fails: status" "$status" 1
expect_eq "the mirror lacks an architecture, another fails: last line" "$(tail -n1 <<<"$err")" \
    "physmem: these presets failed: ${presets[0]}"

# A package the build needs stops it before any preset; a test tool that
# cannot be had costs only the tests that need it, and is named.
run_test "" "g++"
[[ "$status" != 0 ]] || fail "a build package that cannot be installed: status 0"
expect_eq "a build package that cannot be installed: presets run" "$ran" ""
grep -q '^Installing g++$' <<<"$err" || fail "a build package that cannot be installed: not named in [$err]"
grep -q '^apt-get ' "$calls" || fail "a build package that cannot be installed: apt-get was not called"
# Each is then tried on its own, never removing another package to make room.
run_test "" "xvfb valgrind"
expect_eq "a test package that cannot be installed: status" "$status" 0
expect_eq "a test package that cannot be installed: presets run" "$ran" "$every"
for package in xvfb valgrind; do
    grep -qx "apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends --no-remove $package" "$calls" ||
        fail "a test package that cannot be installed: $package not tried on its own: [$(grep '^apt-get' "$calls")]"
done
expect_eq "a test package that cannot be installed: line before last" "$(tail -n2 <<<"$err" | head -n1)" \
    "physmem: these packages could not be installed, and the tests that need them skipped: xvfb valgrind"
run_test "${presets[1]}" "xvfb"
expect_eq "a test package that cannot be installed, and a preset fails: status" "$status" 1

# Another apt holding the locks (unattended-upgrades on a new machine): dpkg's
# lock is waited for, bounded, and an update that finds the package lists
# locked is tried again, not given up.
stand_in apt-get 'case "$*" in
*" update "*) [ -e "$LOCKED_ONCE" ] && exit 0; : >"$LOCKED_ONCE"; echo "E: Could not get lock /var/lib/apt/lists/lock" >&2; exit 100 ;;
*) exit 0 ;;
esac'
LOCKED_ONCE=$WORK/locked-once run_test "" "xvfb"
expect_eq "the package lists locked once: status" "$status" 0
expect_eq "the package lists locked once: updates" "$(grep -c '^apt-get .*update' "$calls")" 2
grep -qx 'apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends --no-remove xvfb' "$calls" ||
    fail "the install does not wait for dpkg's lock: [$(grep '^apt-get .*install' "$calls")]"

# The tests ctest counted as skipped are named after their preset, each with
# the reason it gave: a program test's "skipped: CASE (REASON)" lines, a
# GoogleTest case's line after its "Skipped", or that it gave none; a test
# that passed says nothing, whatever it printed. scripts/test runs in a tree
# of its own here, where the stand-in ctest leaves its log.
tree=$WORK/skips
mkdir -p "$tree/scripts"
cp "$root/scripts/test" "$root/scripts/packages.sh" "$tree/scripts/"
stand_in cmake '[ "$*" = "--workflow --preset $SKIPPING" ] || exit 0
log=build/$SKIPPING/Testing/Temporary
mkdir -p "$log"
printf "%s\n" "1/4 Testing: program.box" "skipped: the box on Wayland (weston is not installed)" \
    "skipped: the box under KWin (kwin_x11 is not installed)" "3 case(s) skipped, every check of the others passed" \
    "2/4 Testing: platform_test.Lang" "tests/translation_test.cpp:40: Skipped" "no de_DE.UTF-8 locale" \
    "[  SKIPPED ] platform_test.Lang" "3/4 Testing: program.quiet" "4/4 Testing: program.runs" \
    "skipped: not this one (it passed)" >"$log/LastTest.log"
printf "%s\n" "75% tests passed, 0 tests failed out of 4" "The following tests did not run:" \
    "	  1 - program.box (Skipped)" "	  2 - platform_test.Lang (Skipped)" "	  3 - program.quiet (Skipped)"'
set +e
(cd "$WORK" && SKIPPING=${presets[1]} PATH=$stand_ins:$PATH timeout 60 bash "$tree/scripts/test" >/dev/null 2>"$WORK/err")
status=$?
set -e
expect_eq "tests skipped: status" "$status" 0
expect_eq "tests skipped: the report" "$(grep '^physmem: skipped' "$WORK/err")" \
"physmem: skipped in ${presets[1]}: program.box: the box on Wayland (weston is not installed)
physmem: skipped in ${presets[1]}: program.box: the box under KWin (kwin_x11 is not installed)
physmem: skipped in ${presets[1]}: platform_test.Lang: no de_DE.UTF-8 locale
physmem: skipped in ${presets[1]}: program.quiet: (no reason given)"

# scripts/run, in a tree of its own whose build gives a program that writes
# " 1": it runs the program in the current directory and says where the
# program is and what it wrote there.
tree=$WORK/run-tree
mkdir -p "$tree/scripts" "$tree/build/native" "$WORK/here"
cp "$root/scripts/run" "$root/scripts/packages.sh" "$tree/scripts/"
printf '#!/bin/sh\nprintf " 1" >zof\n' >"$tree/build/native/physmem"
chmod +x "$tree/build/native/physmem"
stand_in cmake 'exit 0'
set +e
out=$(cd "$WORK/here" && PATH=$stand_ins:$PATH timeout 60 bash "$tree/scripts/run" 2>"$WORK/err")
status=$?
set -e
expect_eq "scripts/run: status" "$status" 0
expect_eq "scripts/run: what it says" "$out" "physmem: built $tree/build/native/physmem; it wrote [ 1] into $WORK/here/zof"
expect_eq "scripts/run: zof" "$(cat "$WORK/here/zof")" " 1"

# A user whom sudo does not let in (nobody, with no terminal): scripts/coverage
# says what to install and how, and starts nothing; the commands but sudo are
# the stand-ins, and the scripts a copy, readable by that user wherever the
# clone is (root's home is not).
if ((EUID != 0)) || ! command -v sudo >/dev/null || ! command -v setpriv >/dev/null; then
    skip "a user without sudo rights" "it needs root, sudo and setpriv"
else
    as_nobody=$(mktemp -d)
    chmod 755 "$as_nobody"
    cp -a "$stand_ins" "$as_nobody/bin"
    rm "$as_nobody/bin/sudo"
    sed -i "s|$calls|$as_nobody/calls|" "$as_nobody"/bin/*
    : >"$as_nobody/calls"
    chmod 666 "$as_nobody/calls"
    mkdir "$as_nobody/project"
    cp -r "$root/scripts" "$as_nobody/project/scripts"
    chmod -R a+rX "$as_nobody/project"
    set +e
    MISSING=gcovr PATH=$as_nobody/bin:$PATH timeout 60 setsid setpriv --reuid=nobody --regid=nogroup --clear-groups \
        bash "$as_nobody/project/scripts/coverage" </dev/null >/dev/null 2>"$WORK/err"
    status=$?
    set -e
    expect_eq "a user without sudo rights: status" "$status" 1
    expect_eq "a user without sudo rights: what it says" "$(cat "$WORK/err")" \
        "physmem: please install these packages first (not root, and sudo would not let nobody in without a password); as root: apt-get install --no-install-recommends gcovr"
    expect_eq "a user without sudo rights: commands started" "$(grep -v '^dpkg-query ' "$as_nobody/calls")" ""
    rm -rf "$as_nobody"
fi

# .ci/run in a tree of its own, each step it runs (bash PATH ARGS) a stand-in
# that notes the call and ends with the status the case gives it. Every step
# runs, in order, and one that fails ends CI with its status.
tree=$WORK/tree
mkdir -p "$tree/.ci"
cp "$root/.ci/run" "$tree/.ci/run"
mapfile -t steps < <(sed -n 's/^bash \([^ ]*\).*$/\1/p' "$root/.ci/run")
((${#steps[@]} > 1)) || fail "no steps read from .ci/run"
all_steps=$(sed -n 's/^bash \(.*\)$/\1;/p' "$root/.ci/run" | tr -d '\n')
for step in "${steps[@]}"; do
    mkdir -p "$(dirname "$tree/$step")"
    printf '#!/bin/sh\necho "%s $*" >>"%s"\n[ "$FAILING_STEP" = %s ] && exit "$FAILING_STEP_STATUS"\nexit 0\n' \
        "$step" "$calls" "$step" >"$tree/$step"
done
# ci_case FAILING-STEP STATUS: runs .ci/run with that step failing with that
# status (none: every step passes); sets status and ran (the steps called).
ci_case() {
    : >"$calls"
    set +e
    FAILING_STEP=$1 FAILING_STEP_STATUS=$2 timeout 60 bash "$tree/.ci/run" >/dev/null 2>&1
    status=$?
    set -e
    ran=$(sed 's/ $//' "$calls" | tr '\n' ';')
}
ci_case "" 0
expect_eq "CI, every step passes: status" "$status" 0
expect_eq "CI, every step passes: steps" "$ran" "$all_steps"
for i in "${!steps[@]}"; do
    ci_case "${steps[$i]}" 3
    expect_eq "CI, ${steps[$i]} fails: status" "$status" 3
    expect_eq "CI, ${steps[$i]} fails: steps" "$ran" "$(cut -d';' -f1-$((i + 1)) <<<"$all_steps");"
done

finish
