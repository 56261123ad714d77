# A file that cannot be written: one line on standard error, where no display
# is open, and status 1.
source "$(dirname "$0")/lib.sh"

# As root every directory is writable; drop to an ordinary user for that case.
as_user=()
if ((EUID == 0)); then
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi

check_failure() {  # name dir expected-line [prefix...]
    local name=$1 dir=$2 line=$3
    shift 3
    run_in "$dir" "$@"
    expect_eq "$name: status" "$status" 1
    expect_eq "$name: stdout" "$out" ""
    expect_eq "$name: stderr" "$err" "$line"
}

mkdir -p "$WORK/directory/zof"
check_failure "a directory named zof" "$WORK/directory" \
    '21 - physmem: Cannot open "zof" for output: Is a directory'

# A display that cannot be opened falls back to the same line, and GTK says
# nothing of its own.
check_failure "a display that cannot be opened" "$WORK/directory" \
    '21 - physmem: Cannot open "zof" for output: Is a directory' env DISPLAY=:9999

mkdir "$WORK/readonly"
chmod 555 "$WORK/readonly"
check_failure "an unwritable directory" "$WORK/readonly" \
    '13 - physmem: Cannot open "zof" for output: Permission denied' "${as_user[@]}"
[[ ! -e "$WORK/readonly/zof" ]] || fail "a file appeared in the unwritable directory"

mkdir "$WORK/full"
ln -s /dev/full "$WORK/full/zof"
check_failure "a full device" "$WORK/full" \
    '28 - physmem: Cannot write to "zof": No space left on device'

mkdir "$WORK/gone"
check_failure "a removed working directory" "$WORK/gone" \
    '2 - physmem: Cannot open "zof" for output: No such file or directory' \
    sh -c 'rmdir "$PWD" && exec "$0"'

# With standard error closed even the terminal line cannot reach the user:
# that failure leaves the writer untrapped, and the status says so.
set +e
(cd "$WORK/directory" && env -u DISPLAY -u WAYLAND_DISPLAY "$PHYSMEM" 2>&-)
status=$?
set -e
expect_eq "no way to report: status" "$status" 2

finish
