# Helpers for the tests that run the real program. Source it with the
# program's path as $1.
set -euo pipefail

PHYSMEM=$(realpath "$1")
WORK=$(mktemp -d)
chmod 755 "$WORK"
trap 'chmod -R u+w "$WORK" 2>/dev/null; rm -rf "$WORK"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

expect_eq() {  # what actual expected
    [[ "$2" == "$3" ]] || fail "$1: got [$2], expected [$3]"
}

# run_in DIR [PREFIX...]: runs the program in DIR (behind PREFIX, if any) with
# no display; sets status, out and err.
run_in() {
    local dir=$1
    shift
    set +e
    (cd "$dir" && env -u DISPLAY -u WAYLAND_DISPLAY "$@" "$PHYSMEM" >"$WORK/out" 2>"$WORK/err")
    status=$?
    set -e
    out=$(cat "$WORK/out")
    err=$(cat "$WORK/err")
}

# The figure the program must write on this machine: MemTotal in bytes,
# stopped at 2147483647.
expected_figure() {
    local kib
    kib=$(awk '$1 == "MemTotal:" { print $2 }' /proc/meminfo)
    local bytes=$((kib * 1024))
    echo " $((bytes < 2147483647 ? bytes : 2147483647))"
}

# check_writes_and_replaces DIR [PREFIX...]: a run in DIR writes the figure
# alone into zof, and a second run replaces a longer old content.
check_writes_and_replaces() {
    local dir=$1 figure
    figure=$(expected_figure)
    run_in "$@"
    expect_eq "status" "$status" 0
    expect_eq "stdout" "$out" ""
    expect_eq "stderr" "$err" ""
    expect_eq "file" "$(od -An -c "$dir/zof" | tr -s ' ')" "$(printf '%s' "$figure" | od -An -c | tr -s ' ')"

    printf 'an older content, longer than any figure\n' >"$dir/zof"
    run_in "$@"
    expect_eq "second run status" "$status" 0
    expect_eq "second run replaces the file" "$(cat "$dir/zof")" "$figure"
}

finish() {
    if ((failures > 0)); then
        echo "$failures check(s) failed" >&2
        exit 1
    fi
    echo "all checks passed"
}
