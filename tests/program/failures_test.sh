#!/usr/bin/env bash
# A file that cannot be written: one line on standard error, where no display
# is named, and status 1; where even that line cannot be delivered, or the
# memory cannot be read, the fatal report and status 2.
# $2 is the helper that refuses sysinfo, $3 the one that refuses a call.
# Set-ID bits and file capabilities count only on a file system mounted
# without nosuid, which Debian 13's /tmp is not: as root the test runs in a
# mount namespace of its own, to mount one for those cases.
if ((EUID == 0)) && [[ -z "${PHYSMEM_OWN_MOUNTS:-}" ]] && unshare -m --propagation private true 2>/dev/null; then
    PHYSMEM_OWN_MOUNTS=1 exec unshare -m --propagation private bash "$0" "$@"
fi
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
deny_sysinfo=$(realpath "$2")
refuse_call=$(realpath "$3")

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
# Displays named empty are no displays: the line, and no GUI library loaded.
check_failure "displays named empty" "$WORK/directory" 1 \
    '21 - physmem: Cannot open "zof" for output: Is a directory' \
    env DISPLAY= WAYLAND_DISPLAY= LD_DEBUG=libs LD_DEBUG_OUTPUT="$WORK/empty"
expect_no_gui_library "displays named empty" "$WORK"/empty.*

# With a single descriptor to spare, the box finds none for itself: no quiet
# standard error, no GTK; the line still comes, where standard error was.
# Whatever descriptors the test inherited are closed first.
# shellcheck disable=SC2016 # expanded by the inner shell
spare_one='for fd in /proc/self/fd/*; do fd=${fd##*/}; ((fd > 2)) && eval "exec $fd>&-"; done
ulimit -n 4 && exec "$0"'
if [[ -z "${PHYSMEM_EMULATOR:-}" ]]; then
    check_failure "one descriptor to spare, with a display named" "$WORK/directory" 1 \
        '21 - physmem: Cannot open "zof" for output: Is a directory' env DISPLAY=:9999 bash -c "$spare_one"
else
    skip "one descriptor to spare" "the script that starts $PHYSMEM_EMULATOR needs one itself"
fi

mkdir "$WORK/readonly"
chmod 555 "$WORK/readonly"
if [[ -z "$no_user" ]]; then
    PHYSMEM=$user_physmem check_failure "an unwritable directory" "$WORK/readonly" 1 \
        '13 - physmem: Cannot open "zof" for output: Permission denied' "${as_user[@]}"
    [[ ! -e "$WORK/readonly/zof" ]] || fail "a file appeared in the unwritable directory"
else
    skip "an unwritable directory" "$no_user"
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
    skip "a removed working directory" "the shell that starts $PHYSMEM_EMULATOR reports it first"
fi

# A file-size limit is a write failure, not a signal: the line, status 1, and
# the file the open created, empty.
mkdir "$WORK/limit"
check_failure "a file-size limit of 0" "$WORK/limit" 1 \
    '27 - physmem: Cannot write to "zof": File too large' sh -c 'ulimit -f 0 && exec "$0"'
expect_eq "a file-size limit of 0: zof" "$(stat -c %s "$WORK/limit/zof" 2>&1)" 0

# A FIFO named zof whose reader opens it and closes it at once: the write
# fails with EPIPE, a line and status 1, never a signal. strace holds the
# program for two seconds before its first write, long after the reader that
# its open let in has closed again, so the write always finds no reader.
if have_tools "a FIFO whose reader has gone" strace; then
    mkdir "$WORK/fifo"
    mkfifo "$WORK/fifo/zof"
    (cd "$WORK/fifo" && exec timeout 60 sh -c 'exec 3<zof; exec 3<&-') &
    reader=$!
    check_failure "a FIFO whose reader has gone" "$WORK/fifo" 1 \
        '32 - physmem: Cannot write to "zof": Broken pipe' \
        strace -qq -o /dev/null -e trace=write -e inject=write:delay_enter=2000000:when=1
    wait "$reader" || fail "a FIFO whose reader has gone: the reader got no writer"
fi

# A write that answers EINTR every time, with no signal behind it (a FUSE
# file system or a sandbox does that; the program handles no signal): a few
# tries, then the failure is reported, errno 4.
mkdir "$WORK/interrupted"
if [[ -z "${PHYSMEM_EMULATOR:-}" ]]; then
    check_failure "a write that keeps answering EINTR" "$WORK/interrupted" 1 \
        '4 - physmem: Cannot write to "zof": Interrupted system call' timeout 20 "$refuse_call" write 4 3
else
    skip "a write that keeps answering EINTR" "$PHYSMEM_EMULATOR refuses seccomp filters"
fi

# Out of memory: a data limit just above what the loader needs leaves the C++
# runtime no room for an exception, and ulimit -v leaves little more. The
# program still reports: the warning where it has the memory to, the fatal
# report of std::bad_alloc where it has not, never an abort. Limits so low
# that the loader itself stops (status 127 with its message, or, with some
# builds, its SIGSEGV before the program has control) are no run of the
# program, nor are those under which the kernel cannot finish the execve:
# past its point of no return it kills the process with SIGSEGV, before the
# loader has run (64 KiB pages, ppc64el).
oom_fatal=0
mkdir "$WORK/oom" "$WORK/oom/zof"
oom_limits=("ulimit -v 2560")
for kib in $(seq 128 8 320); do oom_limits+=("ulimit -d $kib"); done
if [[ -n "${PHYSMEM_EMULATOR:-}" ]]; then
    # The limits would fall on the emulator, which needs far more than the program.
    skip "out of memory" "the limits bind $PHYSMEM_EMULATOR itself"
    oom_limits=()
    oom_fatal=1
elif [[ -n "${PHYSMEM_COVERAGE:-}" ]]; then
    # A coverage build needs more to load, and its counters are written at
    # the end with memory of their own, which the limits leave it none of.
    skip "out of memory" "the coverage build's instrumentation needs the memory the limits take"
    oom_limits=()
    oom_fatal=1
fi
# died_in_loader LIMIT: whether the program, run again under LIMIT with the
# loader's trace on, dies of SIGSEGV before the loader hands it control (the
# loader itself out of memory, before any code of the program runs).
died_in_loader() {
    run_in "$WORK/oom" LD_DEBUG=files sh -c "$1"' && exec "$0"'
    ((status == 139)) && [[ "$err" != *"transferring control: $PHYSMEM"* ]]
}
for limit in "${oom_limits[@]}"; do
    run_in "$WORK/oom" sh -c "$limit"' && exec "$0"'
    case $status in
        127) [[ "$err" == *"cannot allocate TLS data structures for initial thread" ||
            "$err" == *"error while loading shared libraries: "*"failed to map segment from shared object" ||
            "$err" == *"error while loading shared libraries: "*": Cannot allocate memory" ]] ||
            fail "$limit: status 127, stderr [$err]" ;;
        139) if [[ -n "$err" ]] || ! died_in_loader "$limit"; then
                fail "$limit: status 139 after the program had control, stderr [$err]"
            fi
            continue ;;
        1) expect_bytes "$limit: stderr" "$WORK/err" $'21 - physmem: Cannot open "zof" for output: Is a directory\n' ;;
        2) expect_bytes "$limit: stderr" "$WORK/err" $'physmem: fatal error -1 - physmem: std::bad_alloc\n'
           oom_fatal=$((oom_fatal + 1)) ;;
        *) fail "$limit: status $status, stderr [$err]" ;;
    esac
    expect_bytes "$limit: stdout" "$WORK/out" ""
done
((oom_fatal > 0)) || fail "out of memory: no limit left the program without the memory to throw"
[[ -z "$(find "$WORK/oom" -name 'core*')" ]] || fail "out of memory: a core file was left"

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
    skip "sysinfo refused" "$PHYSMEM_EMULATOR refuses seccomp filters: $refusal"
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
        exec "${bounded[@]}" env --default-signal=PIPE,XFSZ -u DISPLAY -u WAYLAND_DISPLAY -u LD_PRELOAD "$PHYSMEM" "$@")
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
(cd "$WORK/directory" && "${bounded[@]}" env -u DISPLAY -u WAYLAND_DISPLAY sh -c 'ulimit -f 0 && exec "$0"' "$PHYSMEM" 2>"$WORK/err")
status=$?
set -e
expect_eq "a file-size limit on a file as standard error: status" "$status" 2

# Installed set-user-ID or set-group-ID root by mistake, and run by a user
# whose zof is a link to a file only root may write: the program refuses to
# run, says which and why, and leaves the file as it was. With file
# capabilities it refuses as well.
setid_cases=(
    "set-user-ID|u+s|0600|physmem: fatal error 1 - physmem: Will not run set-user-ID: user 65534 would write with the rights of user 0"
    "set-group-ID|g+s|0660|physmem: fatal error 1 - physmem: Will not run set-group-ID: group 65534 would write with the rights of group 0"
    "file capabilities|cap_dac_override=ep|0600|physmem: fatal error 1 - physmem: Will not run with privileges gained at start that its user does not have"
)
setid_dir=$WORK/setid
mkdir "$setid_dir"
setid_mounted=""
setid_refused=""
if [[ -n "$no_user" ]]; then
    setid_refused=$no_user
elif ((${#as_user[@]} == 0)); then
    setid_refused="they need root"
elif [[ -n "${PHYSMEM_EMULATOR:-}" ]]; then
    setid_refused="$PHYSMEM_EMULATOR runs the program without the rights of its file"
elif [[ -n "${PHYSMEM_OWN_MOUNTS:-}" ]]; then
    if mount -t tmpfs -o mode=0755 physmem-setid "$setid_dir"; then setid_mounted=1; else
        setid_refused="no file system could be mounted for them"; fi
elif findmnt -n -o OPTIONS --target "$setid_dir" | grep -qw nosuid; then
    setid_refused="$WORK is mounted nosuid, and root may not make a mount namespace here"
fi
if [[ -n "$setid_refused" ]]; then
    skip "set-user-ID, set-group-ID, file capabilities" "$setid_refused"
else
    for case in "${setid_cases[@]}"; do
        IFS='|' read -r name mode file_mode line <<<"$case"
        case_dir=$setid_dir/${mode%%[=+]*}
        mkdir -p "$case_dir/bin" "$case_dir/run"
        cp "$PHYSMEM" "$case_dir/bin/physmem"
        chown root:root "$case_dir/bin/physmem"
        if [[ "$mode" == cap_* ]]; then
            command -v setcap >/dev/null || { skip "$name" "setcap is not installed"; continue; }
            setcap "$mode" "$case_dir/bin/physmem"
        else
            chmod "$mode" "$case_dir/bin/physmem"
        fi
        printf 'root only\n' >"$case_dir/secret"
        chmod "$file_mode" "$case_dir/secret"
        ln -s "$case_dir/secret" "$case_dir/run/zof"
        chown nobody "$case_dir/run"
        PHYSMEM=$case_dir/bin/physmem check_failure "$name" "$case_dir/run" 2 "$line" "${as_user[@]}"
        expect_bytes "$name: the file zof links to" "$case_dir/secret" $'root only\n'
    done
fi
[[ -z "$setid_mounted" ]] || umount "$setid_dir"

# With no display named, the failure loads no GUI library.
(cd "$WORK/directory" && "${bounded[@]}" env -u DISPLAY -u WAYLAND_DISPLAY LD_DEBUG=libs LD_DEBUG_OUTPUT="$WORK/libs" \
    "$PHYSMEM" 2>/dev/null) || true
expect_no_gui_library "a failure with no display named" "$WORK"/libs.*

finish
