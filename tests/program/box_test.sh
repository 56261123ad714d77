# The warning box on a real X server: found by its title, read, dismissed with
# Return as a person would, after which the program ends with status 1.
# $2 is where the picture of the box is kept.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/xvfb.sh"
screenshot=$2

mkdir -p "$WORK/box/zof"
(cd "$WORK/box" && set +e && { "$PHYSMEM" >"$WORK/out" 2>"$WORK/err"; echo $? >"$WORK/status"; }) &

ids=$(wait_for_window '^21 - physmem$')
expect_eq "windows titled '21 - physmem'" "$(echo "$ids" | grep -c .)" 1
if [[ -n "$ids" ]]; then
    id=$(echo "$ids" | head -n1)
    text=$(read_window "$id" "$screenshot")
    [[ "$text" == *'Cannot open "zof" for output: Is a directory'* ]] ||
        fail "box text: read [$text]"
    [[ "$text" == *OK* ]] || fail "no OK button read in [$text]"
    [[ ! -s "$WORK/status" ]] || fail "the program ended while its box was open"
    xdotool windowfocus --sync "$id" key Return
fi

if wait_for_exit "$WORK/status"; then
    expect_eq "status after the box" "$(cat "$WORK/status")" 1
    expect_eq "stdout" "$(cat "$WORK/out")" ""
    expect_eq "stderr" "$(cat "$WORK/err")" ""
else
    fail "the program did not end after Return"
    pkill -f "^$PHYSMEM$" || true
fi

finish
