# shellcheck shell=bash disable=SC2034  # root is read by the tests that source this file
# What the tests of the project's own scripts share. Source it from a test
# whose $1 is the source tree: it sets root to that tree and WORK to a folder
# of the test's own, removed at exit, and gives fail, expect_eq and finish,
# which ends the test with 1 when a check failed.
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
finish() {
    if ((failures > 0)); then
        echo "$failures check(s) failed" >&2
        exit 1
    fi
    echo "all checks passed"
}
