# physmem.exe under Wine, with a directory named "zof" in its way: the
# system's message box, found by its title, read, dismissed with Return, after
# which the program ends with status 1. $2 is the Wine runner, $3 where the
# picture of the box is kept.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/xvfb.sh"

mkdir -p "$WORK/box/zof"
# The Wine prefix is made first: the first boot of the template takes 10 s and
# more, and a loaded machine or a test holding the template's lock doubles
# that, which the wait for the box must not count.
"$(realpath "$2")" wineboot >/dev/null 2>&1 || fail "the Wine prefix could not be made"
BOX_WAIT=60 dismiss_box '^5 - physmem$' "$3" "$WORK/box" "$(realpath "$2")"
# Wine words the system text "Access denied.", Windows "Access is denied.".
[[ "$box_text" == *'Cannot open "zof" for output: Access'*'denied.'* ]] || fail "box text: read [$box_text]"
if [[ -n "$box_status" ]]; then
    expect_eq "status after the box" "$box_status" 1
    expect_eq "zof is still a directory" "$([[ -d "$WORK/box/zof" ]] && echo yes)" yes
fi

finish
