# shellcheck shell=bash
# physmem.exe under Wine, when zof cannot be written: the system's message
# box, found by its title, read, dismissed with Return, after which the
# program ends with status 1 and zof is as it was. Wine's trace shows the box
# asked for with style 00000030 (OK button, exclamation icon) and answering
# IDOK (1). $2 is the Wine runner, $3 where the picture of the box is kept.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/xvfb.sh"
wine_run=$(realpath "$2")

# check_box NAME DIR SCREENSHOT [PREFIX...]: the one box for a zof that
# cannot be opened, "Access denied" (5).
check_box() {
    local name=$1 dir=$2 screenshot=$3
    shift 3
    # The Wine prefix is made first: its first boot takes 10 s and more, and a
    # loaded machine or a test holding the template's lock doubles that, which
    # the wait for the box must not count.
    env "$@" "$wine_run" wineboot >/dev/null 2>&1 || fail "$name: the Wine prefix could not be made"
    BOX_WAIT=60 dismiss_box '^5 - physmem$' "$screenshot" "$dir" env WINE_RELAY=user32.MessageBoxW "$@" "$wine_run"
    # Wine words the system text "Access denied.", Windows "Access is denied.".
    [[ "$box_text" == *'Cannot open "zof" for output: Access'*'denied.'* ]] || fail "$name: box text: read [$box_text]"
    [[ -n "$box_status" ]] || return 0
    expect_eq "$name: status after the box" "$box_status" 1
    expect_eq "$name: stdout" "$(cat "$WORK/out")" ""
    # The trace without thread ids, return addresses and string addresses; -a,
    # since Wine's trace can hold bytes that make grep take it for binary.
    local calls
    calls=$(grep -aE '^[0-9a-f]+:(Call|Ret) +user32\.MessageBoxW' "$WORK/err" | sed 's/^[0-9a-f]*://; s/ ret=[0-9a-f]*$//')
    expect_eq "$name: the box as asked for and answered" "$(sed -E 's/[0-9a-f]{8} L"/L"/g' <<<"$calls")" \
        'Call user32.MessageBoxW(00000000,L"Cannot open \"zof\" for output: Access denied.",L"5 - physmem",00000030)
Ret  user32.MessageBoxW() retval=00000001'
}

mkdir -p "$WORK/folder/zof"
check_box "a folder named zof" "$WORK/folder" "$3"
expect_eq "zof is still a folder" "$([[ -d "$WORK/folder/zof" ]] && echo yes)" yes

# A read-only zof: the user's own file, refused for writing. As root Wine
# would write it, so the program runs as an ordinary user.
mkdir "$WORK/readonly"
printf 'an older content\n' >"$WORK/readonly/zof"
chmod 444 "$WORK/readonly/zof"
((EUID != 0)) || chown -R nobody: "$WORK/readonly"
check_box "a read-only zof" "$WORK/readonly" "$WORK/readonly.png" WINE_AS_USER=nobody
expect_eq "read-only zof: unchanged" "$(cat "$WORK/readonly/zof")" "an older content"

# Users of other languages: Wine takes the user's UI language from the
# locale; the program's words come from its string table, the reason from
# the system, and the title stays as it is.
source "$(dirname "$0")/languages.sh"
# locale | tesseract's language | phrases the box shows, separated by ";"
# (Wine's small font: phrases tesseract reads without fail)
boxes=(
    "de_DE.UTF-8|deu|kann nicht zum Schreiben geöffnet werden;Zugriff verweigert"
    "ja_JP.UTF-8|jpn|「zof」を書き込み用に;されました"
)
check_boxes '^5 - physmem$' "$3" "$WORK/folder" "$wine_run"

finish
