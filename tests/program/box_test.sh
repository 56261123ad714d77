# The warning box on a real X server with a window manager: found by its
# title, in the taskbar and focused, read, dismissed with Return as a person
# would, after which the program ends with status 1. Closed by another client
# or cut off from the server, it ends the same way, silently, and uses no freed
# memory. $2 is where the picture of the box is kept.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/xvfb.sh"
here=$(cd "$(dirname "$0")" && pwd)

# The box can be found as a window without an owner is: in the taskbar, and
# given the focus.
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
}

mkdir -p "$WORK/box/zof"
box_checks=check_findable dismiss_box '^21 - physmem$' "$2" "$WORK/box"
[[ "$box_text" == *'Cannot open "zof" for output: Is a directory'* ]] || fail "box text: read [$box_text]"
[[ "$box_text" == *OK* ]] || fail "no OK button read in [$box_text]"
expect_eq "status after the box" "$box_status" 1
expect_bytes "stdout" "$WORK/out" ""
expect_bytes "stderr" "$WORK/err" ""

# Another client destroys the box, under valgrind: the program ends by itself,
# silently, without touching the dialog's freed memory; with the window
# manager, and on a bare server where nothing stands between the two.
start_xvfb
for display in "$DISPLAY" "$xvfb_display"; do
    DISPLAY=$display BOX_WAIT=120 show_box '^21 - physmem$' "$WORK/box" \
        valgrind -q --log-file="$WORK/valgrind.log" --errors-for-leak-kinds=none \
        --suppressions="$here/valgrind.supp"
    if [[ -n "$box_id" ]]; then DISPLAY=$display xdotool windowclose "$box_id"; fi
    await_exit "its box was destroyed"
    expect_eq "box destroyed on $display: status" "$box_status" 1
    expect_bytes "box destroyed on $display: stderr" "$WORK/err" ""
    expect_bytes "box destroyed on $display: valgrind's findings" "$WORK/valgrind.log" ""
done

# The server cuts the program's connection, as when the server goes away.
show_box '^21 - physmem$' "$WORK/box"
if [[ -n "$box_id" ]]; then xdotool windowkill "$box_id"; fi
await_exit "its connection was cut"
expect_eq "connection cut: status" "$box_status" 1
expect_bytes "connection cut: stderr" "$WORK/err" ""

# Started with descriptors 0 to 2 closed, the program holds /dev/null there,
# and the display connection is none of them.
show_box '^21 - physmem$' "$WORK/box" sh -c 'exec "$0" <&- >&- 2>&-'
for fd in 0 1 2; do
    expect_eq "closed at start: descriptor $fd" "$(readlink "/proc/$box_pid/fd/$fd")" /dev/null
done
if [[ -n "$box_id" ]]; then xdotool windowfocus --sync "$box_id" key Return; fi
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

# GTK not installed, with a display at hand: the line. /dev/null is bound over
# the library in a mount namespace of its own, so that dlopen really fails.
if ((EUID == 0)) && unshare -m true 2>/dev/null; then
    # The library this program loads (an i386 program, the i386 one), as its
    # loader names it on a run whose display cannot be opened.
    (cd "$WORK/box" && env DISPLAY=:9999 LD_DEBUG=libs LD_DEBUG_OUTPUT="$WORK/gtk-libs" "$PHYSMEM" 2>/dev/null) || true
    gtk=$(cat "$WORK"/gtk-libs.* 2>/dev/null | sed -n 's/.*calling init: \(.*\/libgtk-3\.so\.0\)$/\1/p' | head -n1)
    [[ -f "$gtk" ]] || fail "GTK absent: the program loaded no libgtk-3.so.0"
    run_in "$WORK/box" env DISPLAY="$DISPLAY" unshare -m sh -c 'mount --bind /dev/null "$1" && exec "$0"' \
        "$PHYSMEM" "$gtk"
    expect_eq "GTK absent: status" "$status" 1
    expect_bytes "GTK absent: stderr" "$WORK/err" $'21 - physmem: Cannot open "zof" for output: Is a directory\n'
else
    echo "skipped: GTK absent (needs root and mount namespaces)"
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
