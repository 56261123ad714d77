#!/usr/bin/env bash
# physmem.exe under Wine, when zof cannot be written. The words are checked
# exactly where the program hands them to the system: Wine's trace of its
# MessageBoxW calls (prompt, title, style 00000030: OK button, exclamation
# icon), in English and in every language of its string table. The picture is
# looked at only for what needs one: the box is shown, found by its title,
# with its button drawn, and dismissed with Return, Escape or Alt+F4, after
# each of which the program ends with status 1 and zof is as it was. Nothing
# is read off the picture as text, so the fonts Wine finds on the machine
# decide nothing. $2 is the
# Wine runner, $3 where the picture of the box is kept.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
# shellcheck source=xvfb.sh
source "$(dirname "$0")/xvfb.sh"
# shellcheck source=languages.sh
source "$(dirname "$0")/languages.sh"
# shellcheck source=wine_trace.sh
source "$(dirname "$0")/wine_trace.sh"
wine_run=$(realpath "$2")
need_wine "$wine_run"
linguas=$(dirname "$0")/../../po/LINGUAS

# button_rows PNG: how many rows of the picture hold the button, a white
# face at least 40 pixels wide in the middle of the box: its shape, not its
# word, so that no font decides (Wine's dialog font makes the button some 50
# to 80 pixels wide and 20 high; the box's face is grey, its text dark).
button_rows() {
    convert "$1" -colorspace Gray -depth 8 txt:- | awk -F'[,: ()]+' '
        NR == 1 { width = $0; sub(/^# ImageMagick pixel enumeration: /, "", width); width += 0; next }
        { x = $1; y = $2; white = ($3 == 255) }
        y != row { close_run(); row = y; run = 0 }
        white { if (run == 0) start = x; run++; next }
        { close_run(); run = 0 }
        function close_run(  middle) {
            middle = start + run / 2
            if (run >= 40 && middle > width / 2 - 20 && middle < width / 2 + 20 && !(row in seen)) { seen[row]; rows++ }
        }
        END { close_run(); print rows + 0 }'
}

# The open box without the window manager's frame: what Wine drew.
picture_inside() { import -window "$box_id" "$WORK/client.png"; }

# check_box NAME DIR SCREENSHOT [PREFIX...]: the one box for a zof that
# cannot be opened, "Access denied" (5).
check_box() {
    local name=$1 dir=$2 screenshot=$3
    shift 3
    # The Wine prefix is made first: its first boot takes 10 s and more, and a
    # loaded machine or a test holding the template's lock doubles that, which
    # the wait for the box must not count.
    env "$@" "$wine_run" wineboot >/dev/null 2>&1 || fail "$name: the Wine prefix could not be made"
    rm -f "$WORK/client.png"
    BOX_WAIT=60 box_checks=picture_inside dismiss_box '^5 - physmem$' "$screenshot" "$dir" \
        env "WINE_RELAY=comctl32.InitCommonControlsEx;user32.MessageBoxW" "$@" "$wine_run"
    [[ -n "$box_id" ]] || return 0
    local rows
    rows=$(button_rows "$WORK/client.png")
    ((rows >= 10)) || fail "$name: no button in the box's picture ($rows rows of one)"
    [[ -n "$box_status" ]] || return 0
    expect_eq "$name: status after the box" "$box_status" 1
    expect_eq "$name: stdout" "$(cat "$WORK/out")" ""
    # Wine words the system text "Access denied.", Windows "Access is denied.".
    expect_eq "$name: the box as asked for and answered" "$(message_box_calls)" \
        'Call user32.MessageBoxW(00000000,L"Cannot open "zof" for output: Access denied.",L"5 - physmem",00000030)
Ret  user32.MessageBoxW() retval=00000001'
    # XP draws the box's buttons with version 6 of the common controls, which
    # the manifest asks for, only once the program has initialised them.
    expect_eq "$name: the common controls initialised, then the box" \
        "$(grep -aoE '^[0-9a-f]+:Ret +(comctl32\.InitCommonControlsEx|user32\.MessageBoxW)\(\) retval=[0-9a-f]+' \
            "$WORK/err" | sed -E 's/^[0-9a-f]*://; s/ +/ /g' || true)" \
        'Ret comctl32.InitCommonControlsEx() retval=00000001
Ret user32.MessageBoxW() retval=00000001'
}

mkdir -p "$WORK/folder/zof"
check_box "a folder named zof" "$WORK/folder" "$3"
expect_eq "zof is still a folder" "$([[ -d "$WORK/folder/zof" ]] && echo yes)" yes

# However a person closes the box, on each Windows Wine can be: status 1 and
# no second box. Windows answers IDOK (1) for Escape and Alt+F4 on a box with
# an OK button alone; Wine answers IDCANCEL (2) for those two.
prefix_name=${WINE_PREFIX_NAME:?}
for version in winxp win7 win10; do
    export WINE_PREFIX_NAME=$prefix_name-$version
    "$wine_run" winecfg -v "$version" >/dev/null 2>&1 || fail "$version: winecfg -v $version"
    for key in Return Escape alt+F4; do
        show_box '^5 - physmem$' "$WORK/folder" env WINE_RELAY=user32.MessageBoxW "$wine_run"
        [[ -z "$box_id" ]] || press_on_box "$box_id" "$key"
        await_exit "$key"
        answer=$(message_box_calls | sed -n 's/^Ret  user32.MessageBoxW() retval=0*//p' | tr '\n' ' ')
        echo "$version, $key: status ${box_status:-none}, MessageBoxW answered $answer" >&2
        expect_eq "$version, $key: status" "$box_status" 1
        expect_eq "$version, $key: boxes" "$(message_box_calls | grep -c '^Call')" 1
    done
done
export WINE_PREFIX_NAME=$prefix_name

# A read-only zof: the user's own file, refused for writing. As root Wine
# would write it, so the program runs as an ordinary user.
mkdir "$WORK/readonly"
printf 'an older content\n' >"$WORK/readonly/zof"
chmod 444 "$WORK/readonly/zof"
((EUID != 0)) || chown -R nobody: "$WORK/readonly"
check_box "a read-only zof" "$WORK/readonly" "$WORK/readonly.png" WINE_AS_USER=nobody
expect_eq "read-only zof: unchanged" "$(cat "$WORK/readonly/zof")" "an older content"

# Users of other languages, from the trace alone and with no display: the
# warning, then, since no box can be shown, the fatal report, whose number
# 1400 is Wine's "invalid window handle". Wine takes the user's UI language
# from the locale; the program's words come from its string table (a
# region the table lacks gets its language's block, one the table lacks
# altogether English), the reasons from the system's own texts.
# locale | the warning | the fatal report
# The rows quote as each language quotes.
# French has a no-break space (U+00A0) inside « » and before ":".
nbsp=$'\u00a0'
# shellcheck disable=SC1111,SC1112
languages=(
    'de_DE.UTF-8|„zof“ kann nicht zum Schreiben geöffnet werden: Zugriff verweigert.|schwerwiegender Fehler 1400 - physmem: Die Meldung kann nicht angezeigt werden: Ungültiges Fenster-Handle.'
    'de_AT.UTF-8|„zof“ kann nicht zum Schreiben geöffnet werden: Zugriff verweigert.|schwerwiegender Fehler 1400 - physmem: Die Meldung kann nicht angezeigt werden: Ungültiges Fenster-Handle.'
    'es_ES.UTF-8|No se puede abrir «zof» para escritura: Acceso denegado.|error fatal 1400 - physmem: No se puede mostrar un mensaje: Descriptor de ventana inválido.'
    "fr_FR.UTF-8|Impossible d’ouvrir «${nbsp}zof$nbsp» en écriture$nbsp: Accès refusé.|erreur fatale 1400 - physmem$nbsp: Impossible d’afficher un message$nbsp: Descripteur de fenêtre invalide."
    'ja_JP.UTF-8|「zof」を書き込み用に開けません: アクセスが拒否されました。|致命的なエラー 1400 - physmem: メッセージを表示できません: ウィンドウ ハンドルが正しくありません。'
    'pt_BR.UTF-8|Cannot open "zof" for output: Acesso negado.|fatal error 1400 - physmem: Cannot show a message: Manipulador de janela inválido.'
)
# Every language of the string table has its row.
while read -r language; do
    [[ " ${languages[*]}" == *" ${language}_"* ]] || fail "no row for the language '$language' of po/LINGUAS"
done < <(grep -v '^#' "$linguas")

for row in "${languages[@]}"; do
    IFS='|' read -r locale warning fatal <<<"$row"
    make_locales "$locale"
    in_locale "$locale"
    run_in "$WORK/folder" "${locale_prefix[@]}" WINE_RELAY=user32.MessageBoxW "$wine_run"
    expect_eq "$locale: status" "$status" 2
    expect_eq "$locale: the boxes asked for" "$(message_box_calls | grep '^Call')" \
        "Call user32.MessageBoxW(00000000,L\"$warning\",L\"5 - physmem\",00000030)
Call user32.MessageBoxW(00000000,L\"$fatal\",L\"physmem\",00000010)"
done

finish
