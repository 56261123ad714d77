# physmem.exe under Wine, with a directory named "zof" in its way: the
# system's message box, found by its title, read, dismissed with Return, after
# which the program ends with status 1. $2 is the Wine runner, $3 where the
# picture of the box is kept.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/xvfb.sh"
wine_run=$(realpath "$2")
screenshot=$3

mkdir -p "$WORK/box/zof"
(cd "$WORK/box" && set +e && { "$wine_run" "$PHYSMEM" >"$WORK/out" 2>"$WORK/err"; echo $? >"$WORK/status"; }) &

ids=$(wait_for_window '^5 - physmem$')
expect_eq "windows titled '5 - physmem'" "$(echo "$ids" | grep -c .)" 1
if [[ -n "$ids" ]]; then
    id=$(echo "$ids" | head -n1)
    text=$(read_window "$id" "$screenshot")
    # Wine words the system text "Access denied.", Windows "Access is denied.".
    [[ "$text" == *'Cannot open "zof" for output: Access'*'denied.'* ]] || fail "box text: read [$text]"
    [[ ! -s "$WORK/status" ]] || fail "the program ended while its box was open"
    xdotool windowfocus --sync "$id" key Return
fi

if wait_for_exit "$WORK/status"; then
    expect_eq "status after the box" "$(cat "$WORK/status")" 1
    expect_eq "zof is still a directory" "$([[ -d "$WORK/box/zof" ]] && echo yes)" yes
else
    fail "the program did not end after Return"
fi
finish
