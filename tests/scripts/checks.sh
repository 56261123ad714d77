# shellcheck shell=bash disable=SC2034  # root is read by the tests that source this file
# What the tests of the project's own scripts share. Source it from a test
# whose $1 is the source tree: it sets root to that tree and WORK to a folder
# of the test's own, removed at exit, and gives fail, expect_eq and finish,
# which ends the test with 1 when a check failed (77 when a case skipped).
set -euo pipefail
root=$(realpath "$1")
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
expect_eq() {  # what actual expected
    [[ "$2" == "$3" ]] || fail "$1: got [$2], expected [$3]"
}
# skip WHAT WHY: the case WHAT cannot run here; the test ends with status 77,
# which ctest counts as skipped, unless a check failed.
skipped=0
skip() {
    echo "skipped: $1 ($2)"
    skipped=$((skipped + 1))
}
finish() {
    if ((failures > 0)); then
        echo "$failures check(s) failed" >&2
        exit 1
    fi
    if ((skipped > 0)); then
        echo "$skipped case(s) skipped, every check of the others passed"
        exit 77
    fi
    echo "all checks passed"
}
