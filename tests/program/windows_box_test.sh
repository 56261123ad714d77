# physmem.exe under Wine, with a directory named "zof" in its way: the
# system's message box, found by its title, read, dismissed with Return, after
# which the program ends with status 1. $2 is the Wine runner, $3 where the
# picture of the box is kept.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/xvfb.sh"

mkdir -p "$WORK/box/zof"
dismiss_box '^5 - physmem$' "$3" "$WORK/box" "$(realpath "$2")"
# Wine words the system text "Access denied.", Windows "Access is denied.".
[[ "$box_text" == *'Cannot open "zof" for output: Access'*'denied.'* ]] || fail "box text: read [$box_text]"
if [[ -n "$box_status" ]]; then
    expect_eq "status after the box" "$box_status" 1
    expect_eq "zof is still a directory" "$([[ -d "$WORK/box/zof" ]] && echo yes)" yes
fi

# Users of other languages: Wine takes the user's UI language from the
# locale; the program's words come from its string table, the reason from
# the system, and the title stays as it is.
source "$(dirname "$0")/languages.sh"
# locale | tesseract's language | phrases the box shows, separated by ";"
# (Wine's small font: phrases tesseract reads without fail)
boxes=(
    "de_DE.UTF-8|deu|kann nicht zum Schreiben geöffnet werden;Zugriff verweigert"
    "ja_JP.UTF-8|jpn|「zof」を書き込み用に;拒否されました"
)
check_boxes '^5 - physmem$' "$3" "$WORK/box" "$(realpath "$2")"

finish
