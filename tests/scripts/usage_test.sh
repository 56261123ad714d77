#!/usr/bin/env bash
# The developers' long scripts (trees, builds and boots that take an hour) answer --help and
# a wrong word with their usage at once, before they make or install
# anything: the usage on standard output and status 0 for --help, on
# standard error and status 2 otherwise. $1 is the source tree.
# shellcheck source=checks.sh
source "$(dirname "$0")/checks.sh"

# A copy of the tree, so that whatever a script wrongly starts on lands there.
cp -r "$root/cmake" "$root/scripts" "$root/tests" "$WORK/"

# check SCRIPT USAGE-LINE: SCRIPT, run with --help, then with a word that is
# no architecture or release of it.
check() {
    local script=$1 usage=$2 status
    set +e
    timeout 20 bash "$WORK/$script" --help >"$WORK/out" 2>"$WORK/err"
    status=$?
    set -e
    expect_eq "$script --help: status" "$status" 0
    expect_eq "$script --help: stdout" "$(cat "$WORK/out")" "$usage"
    expect_eq "$script --help: stderr" "$(cat "$WORK/err")" ""
    set +e
    timeout 20 bash "$WORK/$script" no-such-word >"$WORK/out" 2>"$WORK/err"
    status=$?
    set -e
    expect_eq "$script no-such-word: status" "$status" 2
    expect_eq "$script no-such-word: stdout" "$(cat "$WORK/out")" ""
    [[ "$(tail -n 1 "$WORK/err")" == "$usage" ]] || fail "$script no-such-word: no usage last in [$(cat "$WORK/err")]"
    [[ ! -e "$WORK/build" ]] || fail "$script: made build/ before it refused"
}
check tests/package/cross_debs.sh \
    "usage: tests/package/cross_debs.sh [ARCH...]   (of: arm64 armhf armel i386 ppc64el s390x riscv64; default: all)"
check tests/fresh/run.sh "usage: tests/fresh/run.sh [--user] [--clone-in DIR] bookworm|trixie|sid [LOG-FOLDER]"
check tests/kernel/run.sh "usage: tests/kernel/run.sh s390x|ppc64el|arm64|armhf [CTEST-ARGUMENT...]"

finish
