#!/usr/bin/env bash
# physmem.exe under Wine on a window station that no user sees, as a service
# or a task that runs whether or not a user is logged on starts it, with zof
# a folder. A box there would wait for ever, so it shows none: the warning
# goes as one line to the standard error file the caller passed (status 1),
# and without one, or with one that refuses the line, the fatal report ends
# the program at once (status 2). A
# display is there all the same, so that a box, if one were asked for, would
# wait. $2 is the Wine runner, $3 the helper that starts a program on a
# window station of its own (other_station_win.cpp).
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
need_tools wine
# shellcheck source=xvfb.sh
source "$(dirname "$0")/xvfb.sh"
wine_run=$(realpath "$2")
helper=$(realpath "$3")
windows_path() { local path=${1//\//\\}; echo "Z:$path"; }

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

finish
