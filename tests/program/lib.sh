# shellcheck shell=bash
# Helpers for the tests that run the real program. Source it with the
# program's path as $1.
set -euo pipefail

# A runner leaves descriptors beyond 0 to 2 open to its tests (ctest its log,
# a shell its `3>file`, GNU time its -o file): the program would inherit them,
# and the cases that limit its descriptors would count them as its own. Every
# one is closed here, but the script that bash reads the test from.
for fd in "/proc/$$/fd"/*; do
    fd=${fd##*/}
    if ((fd > 2)) && [[ ! /proc/$$/fd/$fd -ef "$0" ]]; then eval "exec $fd>&-"; fi
done

PHYSMEM=$(realpath "$1")
WORK=$(mktemp -d)
chmod 755 "$WORK"
trap 'chmod -R u+w "$WORK" 2>/dev/null; rm -rf "$WORK"' EXIT
failures=0
skipped=0
# The prefix that ends a run of the program that hangs: status 124 after two
# minutes, or 137 when it ignores the first signal.
bounded=(timeout --kill-after=10 120)

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# skip WHAT WHY: the case WHAT cannot run here, for the reason WHY. The other
# cases go on; at the end the test is counted as skipped, not passed, and the
# lines say which case was left out.
skip() {
    echo "skipped: $1 ($2)"
    skipped=$((skipped + 1))
}

# need_tools TOOL...: where one of these tools is missing (its package could
# not be had here), the cases from here on cannot run: the test ends,
# skipped, saying which tool.
need_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { skip "the cases that need $tool" "$tool is not installed"; finish; }
    done
}

# have_tools WHAT TOOL...: whether every TOOL is installed; where one is not,
# the case WHAT is skipped, saying which, and the others go on.
have_tools() {
    local what=$1 tool
    shift
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { skip "$what" "$tool is not installed"; return 1; }
    done
}

# A mount namespace of the test's own: root's, or a normal user's inside a user
# namespace of its own, where that user is root over what it mounts.
# shellcheck disable=SC2034 # for the caller
own_mounts=(unshare -m)
# shellcheck disable=SC2034 # for the caller
((EUID == 0)) || own_mounts=(unshare -rm)

# need_wine WINE_RUN: where the Wine runner WINE_RUN cannot run a 32-bit
# Windows program here, the test ends, skipped, saying which package is missing.
need_wine() {
    local missing
    missing=$("$1" --missing)
    [[ -z "$missing" ]] || { skip "the cases that run under Wine" "$missing is not installed"; finish; }
}

# await_start FILE LOG WHAT: a server started in the background has written
# its address or display into FILE within 10 s; else its LOG, and the test
# fails.
await_start() {
    for _ in $(seq 100); do
        [[ -s "$1" ]] && return 0
        sleep 0.1
    done
    cat "$2" >&2
    echo "FAIL: $3 did not start" >&2
    exit 1
}

expect_eq() {  # what actual expected
    [[ "$2" == "$3" ]] || fail "$1: got [$2], expected [$3]"
}

# expect_bytes WHAT FILE EXPECTED: FILE holds exactly EXPECTED, byte for byte.
expect_bytes() {
    printf '%s' "$3" >"$WORK/expected"
    cmp -s "$2" "$WORK/expected" ||
        fail "$1: got [$(od -An -c "$2" | tr -s ' ')], expected [$(od -An -c "$WORK/expected" | tr -s ' ')]"
}

# run_in DIR [PREFIX...]: runs the program in DIR (behind PREFIX, if any) with
# no display; sets status, out and err. Standard error is a pipe, as under a
# terminal or a script that reads it, so a file-size limit leaves it alone.
# The signals a write can raise are reset, whatever the caller ignores, and
# no library a builder preloads (faketime's, eatmydata's) comes along: it
# would take descriptors, memory and system calls of the program's.
run_in() {
    local dir=$1
    shift
    set +e
    (cd "$dir" && "${bounded[@]}" env --default-signal=PIPE,XFSZ -u DISPLAY -u WAYLAND_DISPLAY -u LD_PRELOAD "$@" "$PHYSMEM" 2>&1 >"$WORK/out") |
        cat >"$WORK/err"
    status=${PIPESTATUS[0]}
    set -e
    drop_coverage_lines "$WORK/err"
    # shellcheck disable=SC2034 # for the caller
    out=$(cat "$WORK/out")
    # shellcheck disable=SC2034 # for the caller
    err=$(cat "$WORK/err")
}

# A coverage build's program writes its counters as it ends, and says so on
# standard error where it cannot (a folder it may not write, a file-size
# limit): those lines are the instrumentation's, not the program's.
drop_coverage_lines() {  # FILE
    [[ -n "${PHYSMEM_COVERAGE:-}" ]] || return 0
    sed -i -E '/^(libgcov )?profiling( error)?:.*\.gcda:/d' "$1"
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
    expect_bytes "stdout" "$WORK/out" ""
    expect_bytes "stderr" "$WORK/err" ""
    expect_eq "file" "$(od -An -c "$dir/zof" | tr -s ' ')" "$(printf '%s' "$figure" | od -An -c | tr -s ' ')"

    printf 'an older content, longer than any figure\n' >"$dir/zof"
    run_in "$@"
    expect_eq "second run status" "$status" 0
    expect_eq "second run replaces the file" "$(cat "$dir/zof")" "$figure"
}

# expect_no_gui_library WHAT LD_DEBUG-LOG...: the runs logged with
# LD_DEBUG=libs initialised the C library and no GUI library. Which other C
# runtime pieces load depends on the compiler (clang's programs add libm).
expect_no_gui_library() {
    local what=$1 loaded gui='lib(gtk|gdk|gio|gobject|glib|pango|cairo|atk|X11|xcb|wayland)'
    shift
    loaded=$(cat "$@" | sed -n 's/.*calling init: //p' | xargs -r -n1 basename | sort | tr '\n' ' ')
    [[ "$loaded" == *libc.so.6* ]] || fail "$what: no C library among the libraries initialised: [$loaded]"
    [[ ! "$loaded" =~ $gui ]] || fail "$what: a GUI library initialised: [$loaded]"
}

# Where strace can follow the program, a prefix for run_in that notes how each
# of its processes ended; expect_no_signal_death then fails for any a signal
# killed. The box's process, apart, may crash with the line still written:
# this sees that it did. Empty under an emulator, whose own processes strace
# would see, or without strace: the check is then skipped, and said so once.
death_watch=()
death_unwatched=""
if [[ -n "${PHYSMEM_EMULATOR:-}" ]]; then
    death_unwatched="strace would follow $PHYSMEM_EMULATOR's own processes"
elif ! command -v strace >/dev/null; then
    death_unwatched="strace is not installed"
else
    death_watch=(strace -f -q -e trace=none -o "$WORK/deaths")
fi
expect_no_signal_death() {  # what
    if ((${#death_watch[@]} == 0)); then
        [[ -z "$death_unwatched" ]] || skip "no process of the run killed by a signal" "$death_unwatched"
        death_unwatched=""
        return 0
    fi
    ! grep -q '+++ killed by' "$WORK/deaths" || fail "$1: $(grep -h '+++ killed by' "$WORK/deaths" | head -1)"
}

# make_source_tarball BUILD: the source tarball of the build folder BUILD, in
# $WORK/tarball; the test ends, failed, where cpack cannot make it.
make_source_tarball() {
    cpack --config "$1/CPackSourceConfig.cmake" -B "$WORK/tarball" >"$WORK/cpack.log" 2>&1 ||
        { cat "$WORK/cpack.log" >&2; fail "cpack: the source tarball"; finish; }
}

# finish: ends the test: status 1 where a check failed, else 77 (which ctest
# counts as skipped) where a case was left out, else 0.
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
    exit 0
}
