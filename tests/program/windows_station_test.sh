#!/usr/bin/env bash
# physmem.exe under Wine on a window station that no user sees, as a service
# or a task that runs whether or not a user is logged on starts it, with zof
# a folder. A box there would wait for ever, so it shows none: the warning
# goes as one line to the standard error file the caller passed (status 1),
# and without one, or with one that refuses the line, the fatal report ends
# the program at once (status 2). The line is in the user's language: UTF-8
# in a file, UTF-16 on a console, so that German (code page 850) and Japanese
# (932) consoles show it as it is. A display is there all the same, so that a
# box, if one were asked for, would wait. $2 is the Wine runner, $3 the
# helper that starts a program on a window station of its own
# (other_station_win.cpp), $4 the windowed program that says whether it was
# given a console (console_probe_win.cpp), $5 the helper that starts a program
# in session 0 (session_zero_win.cpp).
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
# shellcheck source=xvfb.sh
source "$(dirname "$0")/xvfb.sh"
wine_run=$(realpath "$2")
need_wine "$wine_run"
helper=$(realpath "$3")
console_probe=$(realpath "$4")
windows_path() { local path=${1//\//\\}; echo "Z:$path"; }
prefix_name=${WINE_PREFIX_NAME:?}

mkdir -p "$WORK/folder/zof"
# The prefix first: its first boot must not count as the program's run.
"$wine_run" wineboot >/dev/null 2>&1 || fail "the Wine prefix could not be made"

# on_other_station WHAT [STDERR-FILE]: runs the program through the helper;
# sets said (the helper's report, less the time) and prints the time taken.
on_other_station() {
    local what=$1 report
    shift
    report=$(cd "$WORK/folder" && "$wine_run" "$helper" "$(windows_path "$PHYSMEM")" "$@" 2>"$WORK/helper.err" |
        tr -d '\r') || fail "$what: the helper failed: $(cat "$WORK/helper.err")"
    said=$(sed -E 's/ after [0-9]+ ms$//' <<<"$report")
    echo "$what: $(grep -o '[0-9]* ms$' <<<"$report" || echo 'no time')" >&2
}

on_other_station "no standard error"
expect_eq "no standard error: what the helper saw" "$said" 'station visible: no
status 2'

on_other_station "a standard error file" "$(windows_path "$WORK/err.txt")"
expect_eq "standard error file: what the helper saw" "$said" 'station visible: no
status 1'
expect_bytes "standard error file: the line" "$WORK/err.txt" \
    $'5 - physmem: Cannot open "zof" for output: Access denied.\r\n'

# A standard error that refuses the line: the warning reached nobody, and the
# fatal report, refused as well, leaves the status to say so.
printf 'kept\n' >"$WORK/refusing.txt"
on_other_station "a standard error that refuses writes" "$(windows_path "$WORK/refusing.txt")" read-only
expect_eq "refusing standard error: what the helper saw" "$said" 'station visible: no
status 2'
expect_eq "refusing standard error: the file" "$(cat "$WORK/refusing.txt")" kept
expect_eq "zof is still a folder" "$([[ -d "$WORK/folder/zof" ]] && echo yes)" yes

# Session 0 is the services' own from Vista on, and the console user's on XP,
# with Wine set to be each Windows in turn and the program put in session 0
# by a helper ($5, session_zero_win.cpp). From Vista on no box is asked for,
# though the display is there: the line on the standard error file, status
# 1. On XP the program asks which session has the console and whether session
# 0's user is connected, and, Wine answering session 0 and nothing of its
# state (Wine 8 has no WTSConnectState), asks for the box. Wine shows no
# window in a session 0 it never made, so that run has no display: the
# warning, then the fatal report, each asked for in vain after the same
# questions, status 2. (That XP's
# session 0 gets no box while another user has the console, or nobody is
# logged on to it, Wine cannot show: visible_station_win_test.cpp checks the
# decision.)
session_zero=$(realpath "$5")
mkdir -p "$WORK/versions/zof"
traced='KERNEL32.WTSGetActiveConsoleSessionId;wtsapi32.WTSQuerySessionInformationW;user32.MessageBoxW'
# asked: the console's questions and the boxes of the trace, one a line.
asked() {
    grep -aoE '^[0-9a-f]+:(Ret +(KERNEL32\.WTSGetActiveConsoleSessionId\(\) retval=[0-9a-f]+|wtsapi32\.WTSQuerySessionInformationW)|Call user32\.MessageBoxW\([0-9a-f]+,[0-9a-f]+ L"[^"]*\\"zof\\"[^"]*|Call user32\.MessageBoxW\([0-9a-f]+,[0-9a-f]+ L"fatal)' \
        "$WORK/err" | sed -E 's/^[0-9a-f]*://; s/ +/ /g; s/\([0-9a-f]+,[0-9a-f]+ L/(L/' || true
}
for row in "winxp|Microsoft Windows 5.1.2600|-u DISPLAY|2" "vista|Microsoft Windows 6.0.6002||1" \
    "win7|Microsoft Windows 6.1.7601||1"; do
    IFS='|' read -r version banner display status <<<"$row"
    export WINE_PREFIX_NAME=$prefix_name-$version
    "$wine_run" winecfg -v "$version" >/dev/null 2>&1 || fail "$version: winecfg -v $version"
    expect_eq "$version: the version Wine gives" "$("$wine_run" cmd /c ver 2>/dev/null | tr -d '\r' | grep .)" "$banner"
    # shellcheck disable=SC2086 # $display is one option and its word, or none
    (cd "$WORK/versions" && env $display WINE_RELAY="$traced" "$wine_run" "$session_zero" \
        "$(windows_path "$WORK/versions/err.txt")" "$(windows_path "$PHYSMEM")" >"$WORK/out" 2>"$WORK/err") ||
        fail "$version, session 0: the helper failed: $(cat "$WORK/out")"
    echo "$version, session 0: $(tr -d '\r' <"$WORK/out")" >&2
    expect_eq "$version, session 0: status" "$(tr -d '\r' <"$WORK/out" | sed -E 's/ after [0-9]+ ms$//')" \
        "status $status"
    if [[ $version == winxp ]]; then
        expect_eq "$version, session 0: what the program asked" "$(asked)" \
            'Ret KERNEL32.WTSGetActiveConsoleSessionId() retval=00000000
Ret wtsapi32.WTSQuerySessionInformationW
Call user32.MessageBoxW(L"Cannot open \"zof\" for output: Access denied.
Ret KERNEL32.WTSGetActiveConsoleSessionId() retval=00000000
Ret wtsapi32.WTSQuerySessionInformationW
Call user32.MessageBoxW(L"fatal'
        expect_bytes "$version, session 0: standard error" "$WORK/versions/err.txt" ""
    else
        expect_eq "$version, session 0: what the program asked" "$(asked)" ""
        expect_bytes "$version, session 0: standard error" "$WORK/versions/err.txt" \
            $'5 - physmem: Cannot open "zof" for output: Access denied.\r\n'
    fi
done
export WINE_PREFIX_NAME=$prefix_name

# The line in the user's language: UTF-8 in a file, for the program that reads
# it; on a console (standard error over Windows' own ssh server is one) the
# characters themselves, whatever its code page. Under Wine a console program
# has a console only on a terminal: `script` gives the helper one.
# shellcheck source=languages.sh
source "$(dirname "$0")/languages.sh"
make_locales de_DE.UTF-8 ja_JP.UTF-8
german='5 - physmem: „zof“ kann nicht zum Schreiben geöffnet werden: Zugriff verweigert.'
japanese='5 - physmem: 「zof」を書き込み用に開けません: アクセスが拒否されました。'
# on_console PROGRAM CODE-PAGE SHOWN-FILE: PROGRAM through the helper, its
# standard error a console of that code page; the helper's report in SHOWN-FILE.
on_console() {
    (cd "$WORK/folder" && "${locale_prefix[@]}" script -qec "$(printf '%q ' "$wine_run" "$helper" \
        "$(windows_path "$1")" console "$2" "$(windows_path "$3")")" /dev/null \
        </dev/null >"$WORK/terminal.log" 2>&1)
}
# Whether this Wine hands a windowed program the console its caller passes.
locale_prefix=()
on_console "$console_probe" 850 "$WORK/probe.txt" || fail "the console probe: the helper failed"
console=yes
if ! grep -q '^status 0' "$WORK/probe.txt"; then
    console=""
    skip "the console rows" "$(wine --version) gives a windowed program no console handle that its caller passes"
fi
for row in "de_DE.UTF-8|850|$german" "ja_JP.UTF-8|932|$japanese"; do
    IFS='|' read -r name code_page line <<<"$row"
    in_locale "$name"
    report=$(cd "$WORK/folder" && "${locale_prefix[@]}" "$wine_run" "$helper" "$(windows_path "$PHYSMEM")" \
        "$(windows_path "$WORK/err-$name.txt")" 2>"$WORK/helper.err" | tr -d '\r') ||
        fail "$name, a file: the helper failed: $(cat "$WORK/helper.err")"
    expect_eq "$name, a file: what the helper saw" "$(sed -E 's/ after [0-9]+ ms$//' <<<"$report")" \
        'station visible: no
status 1'
    expect_bytes "$name, a file: the line" "$WORK/err-$name.txt" "$line"$'\r\n'

    [[ -n "$console" ]] || continue
    rm -f "$WORK/shown.txt"
    on_console "$PHYSMEM" "$code_page" "$WORK/shown.txt" || fail "$name, code page $code_page: the helper failed"
    expect_eq "$name, a console of code page $code_page: what the helper saw" \
        "$(sed -E 's/ after [0-9]+ ms$//' "$WORK/shown.txt" 2>/dev/null)" "station visible: no
status 1
shown: $line
cursor at row 1, column 0"
done

finish
