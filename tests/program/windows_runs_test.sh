#!/usr/bin/env bash
# physmem.exe under Wine, with no display: the figure in "zof" of the working
# folder, replaced on each run, whatever attributes the file has that still
# let it be written; and a box that cannot be shown is a failure of its own.
# $2 is the Wine runner.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
wine_run=$(realpath "$2")
need_wine "$wine_run"
figure=$(expected_figure)

mkdir "$WORK/first"
check_writes_and_replaces "$WORK/first" "$wine_run"

mkdir "$WORK/été"
check_writes_and_replaces "$WORK/été" "$wine_run"

# Started elsewhere (a shortcut's or a scheduled task's "Start in"), the file
# lands in the working folder, not beside the program.
mkdir "$WORK/elsewhere" "$WORK/bin"
cp "$PHYSMEM" "$WORK/bin/physmem.exe"
PHYSMEM="$WORK/bin/physmem.exe" run_in "$WORK/elsewhere" "$wine_run"
expect_eq "other folder: status" "$status" 0
expect_eq "other folder: zof" "$(cat "$WORK/elsewhere/zof" 2>/dev/null)" "$figure"
[[ ! -e "$WORK/bin/zof" ]] || fail "zof was written beside the program"

# A hidden zof is replaced in place and stays hidden. Windows refuses to
# replace a hidden file with CREATE_ALWAYS (2), which Wine does not; the trace
# shows the file opened as it is, OPEN_ALWAYS (4), write access 40000000,
# shared for reading and writing (3), so that another run is let in.
mkdir "$WORK/hidden"
printf 'an older content, longer than any figure\n' >"$WORK/hidden/zof"
(cd "$WORK/hidden" && "$wine_run" attrib +h zof)
run_in "$WORK/hidden" env WINE_RELAY=KERNEL32.CreateFileW "$wine_run"
expect_eq "hidden zof: status" "$status" 0
expect_eq "hidden zof: replaced" "$(od -An -c "$WORK/hidden/zof")" "$(printf '%s' "$figure" | od -An -c)"
# attrib prints the attribute letters, then the file's full path.
attributes=$(cd "$WORK/hidden" && "$wine_run" attrib zof)
[[ "${attributes%%Z:*}" == *H* ]] || fail "zof is no longer hidden: attrib says [$attributes]"
opened=$(grep -ao 'Call KERNEL32.CreateFileW([0-9a-f]* L"zof",[0-9a-f,]*' "$WORK/err" || true)
expect_eq "hidden zof: how it was opened" "${opened#*L\"zof\",}" 40000000,00000003,00000000,00000004,00000080,00000000

# No display: the warning box cannot be shown (Wine answers -1, not IDOK), so
# the failure to report leaves the writer untrapped and the status says so.
mkdir -p "$WORK/nobox/zof"
run_in "$WORK/nobox" "$wine_run"
expect_eq "no display: status" "$status" 2
expect_eq "no display: stdout" "$out" ""
expect_eq "no display: zof is still a folder" "$([[ -d "$WORK/nobox/zof" ]] && echo yes)" yes

# A German user gets the same figure: nothing in it depends on the locale.
# shellcheck source=languages.sh
source "$(dirname "$0")/languages.sh"
make_locales de_DE.UTF-8
in_locale de_DE.UTF-8
mkdir "$WORK/german"
check_writes_and_replaces "$WORK/german" "${locale_prefix[@]}" "$wine_run"

finish
