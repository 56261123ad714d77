# The warning box on a real X server: found by its title, read, dismissed with
# Return as a person would, after which the program ends with status 1.
# $2 is where the picture of the box is kept.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/xvfb.sh"

mkdir -p "$WORK/box/zof"
dismiss_box '^21 - physmem$' "$2" "$WORK/box"
[[ "$box_text" == *'Cannot open "zof" for output: Is a directory'* ]] || fail "box text: read [$box_text]"
[[ "$box_text" == *OK* ]] || fail "no OK button read in [$box_text]"
if [[ -n "$box_status" ]]; then
    expect_eq "status after the box" "$box_status" 1
    expect_eq "stdout" "$(cat "$WORK/out")" ""
    expect_eq "stderr" "$(cat "$WORK/err")" ""
fi

# The same box for users of other languages: its text from the program's
# catalog and the C library's, read in that language; the title unchanged.
source "$(dirname "$0")/languages.sh"
# locale | tesseract's language | phrases the box shows, separated by ";" (the
# button's too, where GTK words it differently)
boxes=(
    "de_DE.UTF-8|deu|kann nicht zum Schreiben geöffnet werden;Ist ein Verzeichnis"
    "ja_JP.UTF-8|jpn|を書き込み用に開けません;ディレクトリです;OK(O)"
)
check_boxes '^21 - physmem$' "$2" "$WORK/box"

finish
