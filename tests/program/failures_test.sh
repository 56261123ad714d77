# A file that cannot be written: one line on standard error, where no display
# is named, and status 1; where even that line cannot be delivered, or the
# memory cannot be read, the fatal report and status 2.
# $2 is the helper that refuses sysinfo.
source "$(dirname "$0")/lib.sh"
deny_sysinfo=$(realpath "$2")

# As root every directory is writable; drop to an ordinary user for that case.
# The root of a user namespace (unshare -r) has no other user to become.
as_user=()
no_user=""
if ((EUID == 0)); then
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    "${as_user[@]}" true 2>/dev/null || no_user="root cannot become nobody here"
fi
# A build in a home nobody may not enter (root's 0700 /root): nobody runs a
# copy of the program. Under an emulator the copy would still need the build's
# tree of libraries.
user_physmem=$PHYSMEM
if [[ -z "$no_user" && ${#as_user[@]} -gt 0 ]] && ! "${as_user[@]}" test -r "$PHYSMEM"; then
    if [[ -n "${PHYSMEM_EMULATOR:-}" ]]; then
        no_user="nobody cannot reach the program and its $PHYSMEM_EMULATOR tree"
    else
        mkdir "$WORK/bin"
        cp "$PHYSMEM" "$WORK/bin/physmem"
        user_physmem=$WORK/bin/physmem
    fi
fi

check_failure() {  # name dir status expected-stderr-line [prefix...]
    local name=$1 dir=$2 expected_status=$3 line=$4
    shift 4
    run_in "$dir" "$@"
    expect_eq "$name: status" "$status" "$expected_status"
    expect_eq "$name: stdout" "$out" ""
    expect_bytes "$name: stderr" "$WORK/err" "$line"$'\n'
}

mkdir -p "$WORK/directory/zof"
check_failure "a directory named zof" "$WORK/directory" 1 \
    '21 - physmem: Cannot open "zof" for output: Is a directory'

# A display that cannot be opened falls back to the same line, and GTK says
# nothing of its own.
check_failure "a display that cannot be opened" "$WORK/directory" 1 \
    '21 - physmem: Cannot open "zof" for output: Is a directory' env DISPLAY=:9999
check_failure "a Wayland display that cannot be opened" "$WORK/directory" 1 \
    '21 - physmem: Cannot open "zof" for output: Is a directory' env WAYLAND_DISPLAY=wayland-none

mkdir "$WORK/readonly"
chmod 555 "$WORK/readonly"
if [[ -z "$no_user" ]]; then
    PHYSMEM=$user_physmem check_failure "an unwritable directory" "$WORK/readonly" 1 \
        '13 - physmem: Cannot open "zof" for output: Permission denied' "${as_user[@]}"
    [[ ! -e "$WORK/readonly/zof" ]] || fail "a file appeared in the unwritable directory"
else
    echo "skipped: an unwritable directory ($no_user)"
fi

mkdir "$WORK/full"
ln -s /dev/full "$WORK/full/zof"
check_failure "a full device" "$WORK/full" 1 \
    '28 - physmem: Cannot write to "zof": No space left on device'

mkdir "$WORK/gone"
if [[ -z "${PHYSMEM_EMULATOR:-}" ]]; then
    check_failure "a removed working directory" "$WORK/gone" 1 \
        '2 - physmem: Cannot open "zof" for output: No such file or directory' \
        sh -c 'rmdir "$PWD" && exec "$0"'
else
    echo "skipped: a removed working directory (the shell that starts $PHYSMEM_EMULATOR reports it first)"
fi

# A file-size limit is a write failure, not a signal: the line, status 1, and
# the file the open created, empty.
mkdir "$WORK/limit"
check_failure "a file-size limit of 0" "$WORK/limit" 1 \
    '27 - physmem: Cannot write to "zof": File too large' sh -c 'ulimit -f 0 && exec "$0"'
expect_eq "a file-size limit of 0: zof" "$(stat -c %s "$WORK/limit/zof" 2>&1)" 0

# A FIFO named zof whose reader opens it and closes it at once: the write
# either gets in first or fails with EPIPE, a line and status 1, never a
# signal. Both on one CPU, the reader mostly closes before the write.
mkdir "$WORK/fifo"
mkfifo "$WORK/fifo/zof"
cpu=$(taskset -pc $$ | sed 's/.*: //; s/[-,].*//')
for run in $(seq 20); do
    (cd "$WORK/fifo" && exec taskset -c "$cpu" env --default-signal=PIPE -u DISPLAY -u WAYLAND_DISPLAY \
        "$PHYSMEM" 2>"$WORK/err") &
    writer=$!
    (cd "$WORK/fifo" && exec taskset -c "$cpu" sh -c 'exec 3<zof; exec 3<&-')
    set +e
    wait "$writer"
    status=$?
    set -e
    case $status in
        0) expect_bytes "FIFO reader gone, run $run: stderr" "$WORK/err" "" ;;
        1) expect_bytes "FIFO reader gone, run $run: stderr" "$WORK/err" \
            $'32 - physmem: Cannot write to "zof": Broken pipe\n' ;;
        *) fail "FIFO reader gone, run $run: status $status" ;;
    esac
done

# A sandbox that refuses sysinfo: no figure is made up, the fatal report.
mkdir "$WORK/sandbox"
refusal=""
if [[ -n "${PHYSMEM_EMULATOR:-}" ]]; then
    refusal=$("$deny_sysinfo" true 2>&1) || true
fi
if [[ "$refusal" != *"deny_sysinfo: seccomp:"* ]]; then
    check_failure "sysinfo refused" "$WORK/sandbox" 2 \
        'physmem: fatal error 1 - physmem: Cannot read the physical memory size: Operation not permitted' \
        "$deny_sysinfo"
    [[ ! -e "$WORK/sandbox/zof" ]] || fail "sysinfo refused: a zof was written"
else
    echo "skipped: sysinfo refused ($PHYSMEM_EMULATOR refuses seccomp filters: $refusal)"
fi

# Where the line itself cannot be delivered the writer is left untrapped, and
# the status says so. Each case: a redirection of standard error, with no
# display and a directory named zof in the way. A preloaded library (faketime's)
# would take the free descriptor 2 for a file of its own: none is preloaded.
run_undeliverable() {  # name redirection...
    local name=$1
    shift
    set +e
    (cd "$WORK/directory" &&
        exec env --default-signal=PIPE,XFSZ -u DISPLAY -u WAYLAND_DISPLAY -u LD_PRELOAD "$PHYSMEM" "$@")
    status=$?
    set -e
    expect_eq "$name: status" "$status" 2
}
run_undeliverable "standard error closed" 2>&-
# A pipe whose reader has gone: the FIFO is first held open both ways, so the
# writer's open does not wait, and its reading end is then closed.
mkfifo "$WORK/pipe"
exec 4<>"$WORK/pipe" 5>"$WORK/pipe" 4<&-
run_undeliverable "a pipe without a reader" 2>&5
exec 5>&-
# A file-size limit hits the line too, where standard error is a file.
set +e
(cd "$WORK/directory" && env -u DISPLAY -u WAYLAND_DISPLAY sh -c 'ulimit -f 0 && exec "$0"' "$PHYSMEM" 2>"$WORK/err")
status=$?
set -e
expect_eq "a file-size limit on a file as standard error: status" "$status" 2

# With no display named, the failure loads no GUI library.
(cd "$WORK/directory" && env -u DISPLAY -u WAYLAND_DISPLAY LD_DEBUG=libs LD_DEBUG_OUTPUT="$WORK/libs" \
    "$PHYSMEM" 2>/dev/null) || true
expect_no_gui_library "a failure with no display named" "$WORK"/libs.*

finish
