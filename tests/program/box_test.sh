#!/usr/bin/env bash
# The warning box on a real X server with a window manager: found by its
# title, in the taskbar and focused, read, with its icon, dismissed with Return
# as a person would, after which the program ends with status 1. Closed by
# another client or cut off from the server, it ends the same way, silently,
# and uses no freed memory. Where GTK cannot run, the line still comes. $2 is
# where the picture of the box is kept; $3 the sandbox that refuses a call,
# $4 the one that refuses the memory query; $5 a GTK module that ends the
# box's process before its box is shown.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
# shellcheck source=xvfb.sh
source "$(dirname "$0")/xvfb.sh"
# shellcheck source=readme_picture.sh
source "$(dirname "$0")/readme_picture.sh"
here=$(cd "$(dirname "$0")" && pwd)
refuse_call=$(realpath "$3")
deny_sysinfo=$(realpath "$4")
valgrind=(valgrind -q --log-file="$WORK/valgrind.log" --errors-for-leak-kinds=none --suppressions="$here/valgrind.supp")

# count_pixels ARGB: how many pixels of the box's window icon (_NET_WM_ICON,
# every size GTK gave it) are of that colour.
count_pixels() {
    xprop -id "$box_id" -notype -f _NET_WM_ICON 32c _NET_WM_ICON | sed 's/^[^=]*= *//' | tr ',' '\n' |
        grep -cx " *$(($1))" || true
}

# valgrind's findings, but for its note on seccomp (system call 317 on
# x86-64), which it does not emulate: unstable's GTK loads the icon through
# glycin, whose process for the image loader sets its seccomp filter between
# fork and exec, where valgrind still follows it. That process is glycin's
# sandbox, not the program's: physmem itself makes no seccomp call.
valgrind_findings() {
    awk '/^--[0-9]+-- WARNING: unhandled amd64-linux syscall: 317$/ { skip = 4; next }
        skip > 0 && /^--[0-9]+-- / { skip--; next } { skip = 0; print }' "$WORK/valgrind.log" >"$WORK/findings"
}

# The box can be found as a window without an owner is: in the taskbar, and
# given the focus. Its window icon is the program's own: the green board and
# the gold contacts of startup/physmem.svg.
check_findable() {
    local state active=""
    state=$(xprop -id "$box_id" _NET_WM_STATE)
    [[ "$state" != *_NET_WM_STATE_SKIP_TASKBAR* ]] || fail "the box is kept out of the taskbar: $state"
    for _ in $(seq 50); do
        active=$(xdotool getactivewindow 2>/dev/null || true)
        [[ "$active" == "$box_id" ]] && break
        sleep 0.1
    done
    expect_eq "the focused window" "$active" "$box_id"
    local board gold
    board=$(count_pixels 0xff1f7a3a)
    gold=$(count_pixels 0xffe0b030)
    ((board > 100 && gold > 20)) || fail "the window icon is not the program's: $board board, $gold gold pixels"
}

mkdir -p "$WORK/box/zof"
box_checks=check_findable dismiss_box '^21 - physmem$' "$2" "$WORK/box"
if can_read "the box's text"; then
    [[ "$box_text" == *'Cannot open "zof" for output: Is a directory'* ]] || fail "box text: read [$box_text]"
    [[ "$box_text" == *OK* ]] || fail "no OK button read in [$box_text]"
fi
expect_warning_icon "the box" "$WORK/window.png"
check_readme_picture "$2"
expect_eq "status after the box" "$box_status" 1
expect_bytes "stdout" "$WORK/out" ""
expect_bytes "stderr" "$WORK/err" ""

# Installed (bin/ and share/ side by side under a prefix, as cmake --install
# and the package lay them out), the box finds the program's window icon
# there.
mkdir -p "$WORK/prefix/bin"
cp "$PHYSMEM" "$WORK/prefix/bin/physmem"
cp -r "$(dirname "$PHYSMEM")/share" "$WORK/prefix/share"
PHYSMEM=$WORK/prefix/bin/physmem show_box '^21 - physmem$' "$WORK/box"
if [[ -n "$box_id" ]]; then
    check_findable
    press_on_box "$box_id" Return
fi
await_exit "Return on the installed program's box"
expect_eq "installed: status after the box" "$box_status" 1

# The fatal report's box: titled with the program's name, the error icon (a
# disc), and status 2 once it is dismissed.
mkdir -p "$WORK/sandbox"
dismiss_box '^physmem$' "$WORK/fatal.png" "$WORK/sandbox" "$deny_sysinfo"
# The box wraps the long text: compared on one line, without what the reader
# made of the icon beside it (unstable's symbolic one reads as "(—)"): words
# and the hyphen after the number.
if can_read "fatal report: the box's text"; then
    [[ "$(tr -s ' \n' '  ' <<<"$box_text" | awk '{ for (i = 1; i <= NF; i++) if ($i ~ /[[:alnum:]]/ || $i == "-") printf "%s ", $i }')" == *'fatal error 1 - physmem: Cannot read the physical memory size: Operation not permitted'* ]] ||
        fail "fatal report: box text: read [$box_text]"
fi
expect_error_icon "fatal report" "$WORK/window.png"
expect_eq "fatal report: status after the box" "$box_status" 2
expect_bytes "fatal report: stderr" "$WORK/err" ""

# box_or_end DISPLAY [PREFIX...]: the program on DISPLAY, behind PREFIX; sets
# box_pid, and box_id once its box is up, left empty when the run ended first
# or no box came within two minutes.
box_or_end() {
    local display=$1
    shift
    (cd "$WORK/box" && DISPLAY=$display exec "$@" "$PHYSMEM" >"$WORK/out" 2>"$WORK/err") &
    box_pid=$!
    box_id=""
    for _ in $(seq 1200); do
        box_id=$(DISPLAY=$display windows_titled '^21 - physmem$' | head -n1)
        [[ -z "$box_id" ]] && kill -0 "$box_pid" 2>/dev/null || break
        sleep 0.1
    done
}

# Unstable's 32-bit image loader, libglycin-2, faults under valgrind as it
# loads the box's icon, before the box is up: an invalid read in its own code
# (under gly_loader_load, on its thread gly-global-exec, whose stack
# valgrind's 12 frames may not reach) at an address valgrind leaves
# unmapped, then SIGSEGV. The same box comes up without valgrind (the other
# rows), so valgrind cannot watch that box, and those rows say so.
glycin_faults_under_valgrind() {
    grep -A1 'Invalid read' "$WORK/valgrind.log" | grep -q ' at .*(in .*/libglycin-2\.so[.0-9]*)$' &&
        grep -q 'signal 11 (SIGSEGV)' "$WORK/valgrind.log"
}

# Dismissed with Return under valgrind, the box leaves no use of freed memory
# behind. The key is pressed once the box has the focus.
start_xvfb
if have_tools "the box under valgrind" valgrind; then
    box_or_end "$DISPLAY" "${valgrind[@]}"
    if [[ -z "$box_id" ]] && glycin_faults_under_valgrind; then
        await_exit "valgrind's fault in the image loader"
        # The box's process ended before its box: the user still gets the line.
        expect_eq "image loader faulted under valgrind: status" "$box_status" 1
        expect_bytes "image loader faulted under valgrind: stderr" "$WORK/err" \
            $'21 - physmem: Cannot open "zof" for output: Is a directory\n'
        skip "the box under valgrind" "valgrind makes libglycin-2 fault in gly_loader_load before the box is up"
    else
        [[ -n "$box_id" ]] || fail "under valgrind: no box came"
        if [[ -n "$box_id" ]]; then
            check_findable
            press_on_box "$box_id" Return
        fi
        await_exit "Return under valgrind"
        expect_eq "Return under valgrind: status" "$box_status" 1
        expect_bytes "Return under valgrind: stderr" "$WORK/err" ""
        valgrind_findings
        expect_bytes "Return under valgrind: valgrind's findings" "$WORK/findings" ""

        # Another client destroys the box, under valgrind: the program ends by
        # itself, without touching the dialog's freed memory; with the window
        # manager, and on a bare server where nothing stands between the two.
        # Nobody answered the box, and the line says what it said.
        for display in "$DISPLAY" "$xvfb_display"; do
            box_or_end "$display" "${valgrind[@]}"
            [[ -n "$box_id" ]] || fail "box destroyed on $display: no box came under valgrind"
            if [[ -n "$box_id" ]]; then DISPLAY=$display xdotool windowclose "$box_id"; fi
            await_exit "its box was destroyed"
            expect_eq "box destroyed on $display: status" "$box_status" 1
            expect_bytes "box destroyed on $display: stderr" "$WORK/err" \
                $'21 - physmem: Cannot open "zof" for output: Is a directory\n'
            valgrind_findings
            expect_bytes "box destroyed on $display: valgrind's findings" "$WORK/findings" ""
        done
    fi
fi

# The server cuts the program's connection, as when the server goes away:
# the box went before anyone answered it, and the line says what it said.
show_box '^21 - physmem$' "$WORK/box"
if [[ -n "$box_id" ]]; then xdotool windowkill "$box_id"; fi
await_exit "its connection was cut"
expect_eq "connection cut: status" "$box_status" 1
expect_bytes "connection cut: stderr" "$WORK/err" $'21 - physmem: Cannot open "zof" for output: Is a directory\n'

# A signal that ends the program while its box is up ends it as it would any
# program, and takes the box along.
show_box '^21 - physmem$' "$WORK/box"
if [[ -n "$box_id" ]]; then
    box_process=$(xdotool getwindowpid "$box_id")
    kill -TERM "$box_pid"
    await_exit "SIGTERM"
    expect_eq "SIGTERM during the box: status" "$box_status" 143
    expect_bytes "SIGTERM during the box: stderr" "$WORK/err" ""
    for _ in $(seq 100); do
        kill -0 "$box_process" 2>/dev/null || break
        sleep 0.1
    done
    ! kill -0 "$box_process" 2>/dev/null || fail "SIGTERM during the box: the box's process $box_process lives on"
    [[ -z "$(xdotool search --onlyvisible --name '^21 - physmem$' 2>/dev/null)" ]] ||
        fail "SIGTERM during the box: the box is still there"
fi

# The box's own process ended before anyone answered it: from outside, as a
# window manager's "force quit" or the OOM killer does, or by a fault or
# GTK's own abort, within the first moment (while the box takes no key) or
# later. Only an answer counts as read, and the line comes. A fault leaves
# no core file.
for signal in TERM KILL SEGV ABRT; do
    show_box '^21 - physmem$' "$WORK/box"
    if [[ -n "$box_id" ]]; then kill -"$signal" "$(xdotool getwindowpid "$box_id")"; fi
    await_exit "SIG$signal to its box's process"
    expect_eq "box's process ended by SIG$signal: status" "$box_status" 1
    expect_bytes "box's process ended by SIG$signal: stderr" "$WORK/err" \
        $'21 - physmem: Cannot open "zof" for output: Is a directory\n'
done
[[ -z "$(find "$WORK/box" -maxdepth 1 -name 'core*')" ]] || fail "box's process faulted: a core file was left"

# The box's process ends before its box is shown, while GTK starts (a module
# of GTK_MODULES ends it): by a signal, as the OOM killer or a session
# ending would, or by an exit of its own, whatever its status. The user saw
# nothing, and gets the line; the fatal report's too, with status 2.
line=$'21 - physmem: Cannot open "zof" for output: Is a directory\n'
fatal_line=$'physmem: fatal error 1 - physmem: Cannot read the physical memory size: Operation not permitted\n'
ends_early=(env DISPLAY="$DISPLAY" GTK_MODULES="$(realpath "$5")")
for how in "signal 15" "signal 9" "signal 1" "exit 0" "exit 1" "exit 7"; do
    run_in "$WORK/box" "${ends_early[@]}" BOX_ENDS_EARLY="$how"
    expect_eq "box's process ends before its box ($how): status" "$status" 1
    expect_bytes "box's process ends before its box ($how): stderr" "$WORK/err" "$line"
done
run_in "$WORK/sandbox" "${ends_early[@]}" BOX_ENDS_EARLY="exit 0" "$deny_sysinfo"
expect_eq "fatal report's box ends before it is shown: status" "$status" 2
expect_bytes "fatal report's box ends before it is shown: stderr" "$WORK/err" "$fatal_line"

# Started with SIGCHLD ignored, as some daemons and service managers start
# their children (the setting survives exec): the way the box's process
# ended is still known. A fault once the box is up, or an end before it is
# shown, gives the line; Return gives none.
ignoring_children=(env --ignore-signal=CHLD)
show_box '^21 - physmem$' "$WORK/box" "${ignoring_children[@]}"
if [[ -n "$box_id" ]]; then kill -SEGV "$(xdotool getwindowpid "$box_id")"; fi
await_exit "SIGSEGV to its box's process, SIGCHLD ignored"
expect_eq "SIGCHLD ignored, box's process faulted: status" "$box_status" 1
expect_bytes "SIGCHLD ignored, box's process faulted: stderr" "$WORK/err" "$line"
run_in "$WORK/box" "${ends_early[@]}" BOX_ENDS_EARLY="signal 15" "${ignoring_children[@]}"
expect_eq "SIGCHLD ignored, box's process ended before its box: status" "$status" 1
expect_bytes "SIGCHLD ignored, box's process ended before its box: stderr" "$WORK/err" "$line"
box_checks="" dismiss_box '^21 - physmem$' "$WORK/ignoring.png" "$WORK/box" "${ignoring_children[@]}"
expect_eq "SIGCHLD ignored, Return: status" "$box_status" 1
expect_bytes "SIGCHLD ignored, Return: stderr" "$WORK/err" ""

# Started with descriptors 0 to 2 closed, the program holds /dev/null there,
# and so does the box's process, whose display connection is none of them.
show_box '^21 - physmem$' "$WORK/box" sh -c 'exec "$0" <&- >&- 2>&-'
if [[ -n "$box_id" ]]; then
    box_process=$(xdotool getwindowpid "$box_id")
    for pid in "$box_pid" "$box_process"; do
        for fd in 0 1 2; do
            expect_eq "closed at start: descriptor $fd of $pid" "$(readlink "/proc/$pid/fd/$fd")" /dev/null
        done
    done
    press_on_box "$box_id" Return
fi
await_exit Return
expect_eq "closed at start: status" "$box_status" 1

# A display that wants a cookie the program lacks: Xlib's complaint stays
# quiet, only the line reaches standard error.
cookie_file=$WORK/cookies
{
    printf '\xff\xff\x00\x00\x00\x00\x00\x12MIT-MAGIC-COOKIE-1\x00\x10'
    head -c 16 /dev/urandom
} >"$cookie_file"
start_xvfb -auth "$cookie_file"
run_in "$WORK/box" env DISPLAY="$xvfb_display" XAUTHORITY=/dev/null
expect_eq "no cookie: status" "$status" 1
expect_bytes "no cookie: stderr" "$WORK/err" $'21 - physmem: Cannot open "zof" for output: Is a directory\n'

# GTK cannot run with the display named: too few descriptors, too little
# address space or stack, no threads. The user still gets the line, and
# nothing of GTK's own (its "Bail out!" went to standard output).
gtk_cannot_run=(
    "prlimit --nofile=5"
    "prlimit --as=37748736"
    "prlimit --stack=32768"
    "$refuse_call clone3 1 any"
    # No process for the box at all.
    "$refuse_call clone 11 any"
    # No descriptors left for the pipe the box's process reports through.
    "$refuse_call pipe2 24 any"
)
# A 32-bit GTK, with its smaller pointers, still shows a box in 64 MiB, and
# Debian 13's in 48: those limits are cases for a 64-bit program only.
if [[ "$(od -An -tu1 -j4 -N1 "$PHYSMEM" | tr -d ' ')" == 2 ]]; then
    gtk_cannot_run+=("prlimit --as=50331648" "prlimit --as=67108864")
fi
# Where the system keeps core files, GTK's faults leave none in the folder.
with_cores='ulimit -c unlimited 2>/dev/null; exec "$0" "$@"'
for limit in "${gtk_cannot_run[@]}"; do
    read -r -a prefix <<<"$limit"
    run_in "$WORK/box" env DISPLAY="$DISPLAY" timeout 30 sh -c "$with_cores" "${prefix[@]}"
    expect_eq "GTK cannot run, $limit: status" "$status" 1
    expect_bytes "GTK cannot run, $limit: stdout" "$WORK/out" ""
    expect_bytes "GTK cannot run, $limit: stderr" "$WORK/err" $'21 - physmem: Cannot open "zof" for output: Is a directory\n'
done
# The fatal report's line, where its box cannot run.
run_in "$WORK/sandbox" env DISPLAY="$DISPLAY" timeout 30 prlimit --nofile=5 "$deny_sysinfo"
expect_eq "GTK cannot run, fatal report: status" "$status" 2
expect_bytes "GTK cannot run, fatal report: stderr" "$WORK/err" \
    $'physmem: fatal error 1 - physmem: Cannot read the physical memory size: Operation not permitted\n'
[[ -z "$(xdotool search --onlyvisible --name '^21 - physmem$' 2>/dev/null)" ]] || fail "GTK cannot run: a box is left"
[[ -z "$(find "$WORK/box" -maxdepth 1 -name 'core*')" ]] || fail "GTK cannot run: a core file was left"

# Few descriptors: how many GTK needs for its display, its main loop and its
# files is GTK's own (Debian 12's and 13's show the box from 7, unstable's,
# whose image loader runs in a sandbox process of its own, from 22). Limit
# by limit, from 4 up, each run gives the line, without a word of GTK's,
# until the first that shows the box, which Return closes silently. The
# first limit never shows a box, and one up to 32 must.
first_box=""
for limit in $(seq 4 32); do
    box_or_end "$DISPLAY" prlimit --nofile="$limit"
    [[ -z "$box_id" ]] || press_on_box "$box_id" Return
    await_exit "$limit descriptors"
    expect_eq "$limit descriptors: status" "$box_status" 1
    expect_bytes "$limit descriptors: stdout" "$WORK/out" ""
    if [[ -n "$box_id" ]]; then
        expect_bytes "$limit descriptors, the box: stderr" "$WORK/err" ""
        first_box=$limit
        break
    fi
    expect_bytes "$limit descriptors, no box: stderr" "$WORK/err" "$line"
done
[[ "$first_box" != 4 ]] || fail "4 descriptors: a box was shown, so the line's case was not tried"
[[ -n "$first_box" ]] || fail "no box with up to 32 descriptors"
echo "few descriptors: the line up to $((${first_box:-33} - 1)), then the box"

# GTK not installed, with a display at hand: the line. /dev/null is bound over
# the library in a mount namespace of its own, so that dlopen really fails.
if ! command -v mount >/dev/null; then
    skip "GTK absent, and no /dev/null" "mount is not installed"
elif "${own_mounts[@]}" true 2>/dev/null; then
    # The library this program loads (an i386 program, the i386 one), as its
    # loader names it on a run whose display cannot be opened.
    (cd "$WORK/box" && env DISPLAY=:9999 LD_DEBUG=libs LD_DEBUG_OUTPUT="$WORK/gtk-libs" "$PHYSMEM" 2>/dev/null) || true
    gtk=$(cat "$WORK"/gtk-libs.* 2>/dev/null | sed -n 's/.*calling init: \(.*\/libgtk-3\.so\.0\)$/\1/p' | head -n1)
    [[ -f "$gtk" ]] || fail "GTK absent: the program loaded no libgtk-3.so.0"
    run_in "$WORK/box" env DISPLAY="$DISPLAY" "${own_mounts[@]}" sh -c 'mount --bind /dev/null "$1" && exec "$0"' \
        "$PHYSMEM" "$gtk"
    expect_eq "GTK absent: status" "$status" 1
    expect_bytes "GTK absent: stderr" "$WORK/err" $'21 - physmem: Cannot open "zof" for output: Is a directory\n'
    # No /dev/null (an empty /dev): GTK could not be kept quiet, so no box is
    # tried, and the line comes at once.
    run_in "$WORK/box" env DISPLAY="$DISPLAY" timeout 30 "${own_mounts[@]}" sh -c 'mount -t tmpfs tmpfs /dev && exec "$0"' \
        "$PHYSMEM"
    expect_eq "no /dev/null: status" "$status" 1
    expect_bytes "no /dev/null: stderr" "$WORK/err" $'21 - physmem: Cannot open "zof" for output: Is a directory\n'
    [[ -z "$(xdotool search --onlyvisible --name '^21 - physmem$' 2>/dev/null)" ]] || fail "no /dev/null: a box is left"
else
    skip "GTK absent, and no /dev/null" "no mount namespace can be made here"
fi

# The same box for users of other languages: its text from the program's
# catalog and the C library's, read in that language; the title unchanged.
# shellcheck source=languages.sh
source "$(dirname "$0")/languages.sh"
# locale | tesseract's language | phrases the box shows, separated by ";" (the
# button's too, where GTK words it differently)
# Locales of other character sets than UTF-8 get the same box: GTK draws
# UTF-8 only, and the text is converted for it.
boxes=(
    "de_DE.UTF-8|deu|kann nicht zum Schreiben geöffnet werden;Ist ein Verzeichnis"
    "ja_JP.UTF-8|jpn|を書き込み用に開けません;ディレクトリです;OK(O)"
    "de_DE.ISO-8859-1|deu|kann nicht zum Schreiben geöffnet werden;Ist ein Verzeichnis"
    "ja_JP.EUC-JP|jpn|を書き込み用に開けません;ディレクトリです;OK(O)"
)
check_boxes '^21 - physmem$' "$2" "$WORK/box"

# write_mo FILE MSGID MSGSTR: a catalog of that one text, as msgfmt lays it
# out, with a UTF-8 header; MSGSTR is taken byte for byte.
write_mo() {
    local LC_ALL=C at=60 i
    local -a ids=("" "$2") texts=($'Content-Type: text/plain; charset=UTF-8\n' "$3")
    le32() {
        local byte
        for byte in 0 8 16 24; do printf '\\x%02x' $((($1 >> byte) & 255)); done
    }
    {
        # Magic, revision, 2 texts, both tables' places, no hash table.
        printf "$(le32 $((0x950412de)))$(le32 0)$(le32 2)$(le32 28)$(le32 44)$(le32 0)$(le32 60)"
        for i in 0 1; do printf "$(le32 ${#ids[i]})$(le32 $at)"; at=$((at + ${#ids[i]} + 1)); done
        for i in 0 1; do printf "$(le32 ${#texts[i]})$(le32 $at)"; at=$((at + ${#texts[i]} + 1)); done
        printf '%s\0' "${ids[@]}" "${texts[@]}"
    } >"$1"
}

# A hostile catalog of a program installed beside it: a byte that is no UTF-8
# in a UTF-8 locale. The box still shows, that byte as U+FFFD.
mkdir -p "$WORK/hostile/share/locale/de/LC_MESSAGES"
cp "$PHYSMEM" "$WORK/hostile/physmem"
write_mo "$WORK/hostile/share/locale/de/LC_MESSAGES/physmem.mo" 'Cannot open "%s" for output' $'Kaputt\xff %s'
msgunfmt "$WORK/hostile/share/locale/de/LC_MESSAGES/physmem.mo" 2>/dev/null | grep -q '^msgstr "Kaputt' ||
    fail "the hostile catalog is no catalog"
make_locales de_DE.UTF-8
in_locale de_DE.UTF-8
PHYSMEM=$WORK/hostile/physmem dismiss_box '^21 - physmem$' "$WORK/hostile.png" "$WORK/box" "${locale_prefix[@]}"
if can_read "hostile catalog: the box's text"; then
    [[ "$box_text" == *Kaputt*'zof: Ist ein Verzeichnis'* ]] || fail "hostile catalog: box text: read [$box_text]"
fi
expect_eq "hostile catalog: status" "$box_status" 1
expect_bytes "hostile catalog: stderr" "$WORK/err" ""

finish
