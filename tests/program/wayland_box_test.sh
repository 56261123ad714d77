# shellcheck shell=bash source-path=SCRIPTDIR
# The warning box on a Wayland desktop: a native Wayland window wherever a
# Wayland display is named, as GTK's own order has it, and an X11 one where the
# named Wayland display is gone or none is named. The compositor is weston on its X11 backend,
# in an Xvfb of its own; the box is found in weston's scene graph by its
# title, read off weston's screenshot, and dismissed with Return typed into
# weston's window; keys typed while it comes up leave it open. $2 is where
# the picture of the box is kept.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
# shellcheck source=xvfb.sh
source "$(dirname "$0")/xvfb.sh"
need_tools weston weston-debug weston-screenshooter tesseract

# weston, with its socket in a private runtime folder, and nothing of the
# machine's configuration; --debug lets the test's clients read its scene
# graph and take screenshots.
runtime=$WORK/runtime
mkdir -m 700 "$runtime"
start_xvfb
weston_x=$xvfb_display
DISPLAY=$weston_x XDG_RUNTIME_DIR=$runtime weston --backend=x11-backend.so --use-pixman --socket=physmem-test \
    --idle-time=0 --no-config --debug >"$WORK/weston.log" 2>&1 &
started_pids+=($!)
for _ in $(seq 100); do
    [[ -S "$runtime/physmem-test" ]] && weston_window=$(DISPLAY=$weston_x xdotool search --class '^Weston Compositor$' 2>/dev/null) &&
        [[ -n "$weston_window" ]] && break
    sleep 0.1
done
[[ -S "$runtime/physmem-test" && -n "${weston_window:-}" ]] ||
    { cat "$WORK/weston.log" >&2; echo "FAIL: weston did not start" >&2; exit 1; }
weston_env=(XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=physmem-test)
# weston reads the keyboard through its window on that server: the window
# gets the focus once, here. Moved later, while a box is up, the focus would
# take weston's keyboard from the box for a moment, or for good when weston
# handles the two events out of turn.
DISPLAY=$weston_x xdotool windowfocus --sync "$weston_window"

# What weston says to each client, and hears: the test waits on it for what
# happened, not for a time that a loaded machine may overrun.
env "${weston_env[@]}" weston-debug proto >"$WORK/proto.log" 2>&1 &
started_pids+=($!)
# await_protocol WHAT PATTERN: waits for a line of weston's protocol log past
# the mark that matches the extended regular expression PATTERN; prints it,
# or fails (after two minutes, for a compositor that never says it).
proto_mark=1
await_protocol() {
    local line
    for _ in $(seq 1200); do
        line=$(tail -n +"$proto_mark" "$WORK/proto.log" | grep -E -m1 -e "$2" || true)
        [[ -n "$line" ]] && { echo "$line"; return 0; }
        sleep 0.1
    done
    fail "weston's protocol log: no $1"
    return 1
}
# Listening once it logs its own first request.
await_protocol "start of the protocol log" ' rq ' >/dev/null

# wayland_windows TITLE: "left top right bottom" of each top-level window of
# weston's scene graph with that title, one a line: its opaque part, the
# window without the shadow GTK draws around it.
wayland_windows() {
    env "${weston_env[@]}" weston-debug scene-graph 2>/dev/null |
        awk -v title="top-level window '$1' of" '
            index($0, title) { found = 1; next }
            found && /opaque:/ { gsub(/[][(),:]/, ""); print $2, $3, $5, $6; found = 0 }'
}

# show_wayland_box DIR [PREFIX...]: starts the program in DIR behind PREFIX
# and waits up to a minute for its box on weston. Sets box_pid, and wayland_box to
# the box's place on weston's screen, empty when no box came.
show_wayland_box() {
    local dir=$1 boxes=""
    shift
    proto_mark=$(($(wc -l <"$WORK/proto.log") + 1))
    (cd "$dir" && exec "$@" "$PHYSMEM" >"$WORK/out" 2>"$WORK/err") &
    box_pid=$!
    for _ in $(seq 600); do
        boxes=$(wayland_windows '21 - physmem')
        [[ -n "$boxes" ]] && break
        sleep 0.1
    done
    expect_eq "boxes on weston" "$(grep -c . <<<"$boxes")" 1
    wayland_box=$(head -n1 <<<"$boxes")
}

# read_wayland_box PNG: keeps weston's picture of the box in PNG, and prints
# the box's text as read off it. weston fades a new window in: the picture is
# the first that two screenshots in a row agree on, its OK drawn ready.
read_wayland_box() {
    local left top right bottom shots=$WORK/shots
    read -r left top right bottom <<<"$wayland_box"
    rm -f "$1"
    for _ in $(seq 50); do
        rm -rf "$shots" && mkdir "$shots"
        (cd "$shots" && env "${weston_env[@]}" weston-screenshooter >/dev/null 2>&1) || fail "weston-screenshooter failed"
        convert "$shots"/*.png -crop "$((right - left))x$((bottom - top))+$left+$top" +repage "$WORK/shot.png"
        # Still, and settled: a greyed OK is too faint for OCR on Debian 13.
        [[ -f "$1" ]] && cmp -s "$WORK/shot.png" "$1" && [[ -n "$(ok_label "$1")" ]] && break
        mv "$WORK/shot.png" "$1"
        sleep 0.1
    done
    convert "$1" -resize 200% "$WORK/ocr.png"
    tesseract "$WORK/ocr.png" - 2>/dev/null | sed 's/[“”]/"/g'
}

# Return, typed on the X server weston reads its keyboard from, once weston's
# protocol log shows that the box's client (the one that titled its window
# so) holds the keyboard: its last word on it was "enter". Debian 13's weston
# puts the client's process after its address ("client 0x... (PID n) ev").
# Typed sooner, the key would reach no window at all; it waits a moment
# more, as the box takes no key until it has settled.
press_return_on_weston() {
    local title client focus=""
    title=$(await_protocol "window titled '21 - physmem'" 'xdg_toplevel@[0-9]+\.set_title\("21 - physmem"\)') ||
        return 0
    client=$(awk '{ print $4 }' <<<"$title")
    for _ in $(seq 1200); do
        focus=$(tail -n +"$proto_mark" "$WORK/proto.log" |
            grep -E -o "client $client (\(PID [0-9]+\) )?ev wl_keyboard@[0-9]+\.(enter|leave)\(" | tail -n1 || true)
        [[ "$focus" == *.enter\( ]] && break
        sleep 0.1
    done
    [[ "$focus" == *.enter\( ]] || { fail "weston never gave the box the keyboard"; return 0; }
    sleep 1
    DISPLAY=$weston_x xdotool key Return
}

# check_wayland_box CASE PICTURE [PREFIX...]: the box of a directory named
# zof shows on weston, with its text and icon, and Return ends the program
# with status 1, silently.
check_wayland_box() {
    local case=$1 picture=$2 text
    shift 2
    show_wayland_box "$WORK/box" "$@"
    if [[ -n "$wayland_box" ]]; then
        [[ -z "$(xdotool search --onlyvisible --name '^21 - physmem$' 2>/dev/null)" ]] ||
            fail "$case: the box is an X11 window too"
        text=$(read_wayland_box "$picture")
        [[ "$text" == *'Cannot open "zof" for output: Is a directory'* ]] || fail "$case: box text: read [$text]"
        [[ "$text" == *OK* ]] || fail "$case: no OK button read in [$text]"
        expect_warning_icon "$case" "$picture"
        kill -0 "$box_pid" 2>/dev/null || fail "$case: the program ended while its box was open"
        press_return_on_weston
    fi
    await_exit "Return on weston"
    expect_eq "$case: status" "$box_status" 1
    expect_bytes "$case: stdout" "$WORK/out" ""
    expect_bytes "$case: stderr" "$WORK/err" ""
}

mkdir -p "$WORK/box/zof"

# The user goes on typing while the box comes up on weston, which gives it
# the keyboard, until the box is seen and once more: those keys leave it
# open, and Return closes it once it has settled.
type_on_weston() {
    DISPLAY=$weston_x xdotool windowfocus "$weston_window" key space Return 2>/dev/null || true
}
(
    until=$((SECONDS + 20))
    while ((SECONDS < until)) && [[ -z "$(wayland_windows '21 - physmem')" ]]; do type_on_weston; done
    type_on_weston
) &
typist=$!
show_wayland_box "$WORK/box" env -u DISPLAY "${weston_env[@]}"
wait "$typist"
if [[ -n "$wayland_box" ]]; then
    kill -0 "$box_pid" 2>/dev/null || fail "typed over on weston: keys typed before the box could be read dismissed it"
    press_return_on_weston
fi
await_exit "Return on weston"
expect_eq "typed over on weston: status" "$box_status" 1
expect_bytes "typed over on weston: stderr" "$WORK/err" ""

# A compositor that takes the box's top-level window and then falls silent
# (silent_compositor.py, in front of weston) never shows it: the box's start
# stays bounded, and the user gets the line, status 1.
/usr/bin/python3 "$(dirname "$0")/silent_compositor.py" "$runtime/physmem-silent" "$runtime/physmem-test" \
    >"$WORK/silent.ready" 2>"$WORK/silent.log" &
started_pids+=($!)
await_start "$WORK/silent.ready" "$WORK/silent.log" "the silent compositor"
started=$SECONDS
run_in "$WORK/box" env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=physmem-silent
echo "a compositor silent after the box's top-level window: the line after $((SECONDS - started)) s"
expect_eq "silent compositor: status" "$status" 1
expect_bytes "silent compositor: stderr" "$WORK/err" $'21 - physmem: Cannot open "zof" for output: Is a directory\n'
[[ -z "$(wayland_windows '21 - physmem')" ]] || fail "silent compositor: a box on weston"

# The box's application id, whatever the program file is called: the name
# of the desktop entry that gives its icon.
cp "$PHYSMEM" "$WORK/renamed-tool"
PHYSMEM=$WORK/renamed-tool show_wayland_box "$WORK/box" env -u DISPLAY "${weston_env[@]}"
await_protocol "the box's application id" 'xdg_toplevel@[0-9]+\.set_app_id\("physmem"\)' >/dev/null
[[ -z "$wayland_box" ]] || press_return_on_weston
await_exit "Return on weston"
expect_eq "renamed program: status" "$box_status" 1

# A Wayland desktop names both displays (DISPLAY is Xwayland's): Wayland wins.
check_wayland_box "both displays named" "$2" env "${weston_env[@]}" DISPLAY="$DISPLAY"
check_wayland_box "Wayland alone" "$WORK/alone.png" env -u DISPLAY "${weston_env[@]}"

# The named Wayland display is gone: the box comes on X11 instead.
box_checks="" dismiss_box '^21 - physmem$' "$WORK/x11.png" "$WORK/box" \
    env XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=physmem-none DISPLAY="$DISPLAY"
[[ "$box_text" == *'Cannot open "zof" for output: Is a directory'* ]] ||
    fail "dead Wayland display: X11 box text: read [$box_text]"
expect_eq "dead Wayland display: status" "$box_status" 1
expect_bytes "dead Wayland display: stderr" "$WORK/err" ""
[[ -z "$(wayland_windows '21 - physmem')" ]] || fail "dead Wayland display: a box on weston"

# X11 alone named, while a compositor listens under Wayland's default name in
# the runtime folder: the box is not taken to a display the user never named,
# and comes on X11.
ln -s physmem-test "$runtime/wayland-0"
show_box '^21 - physmem$' "$WORK/box" env -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$runtime" DISPLAY="$DISPLAY"
[[ -z "$(wayland_windows '21 - physmem')" ]] || fail "X11 alone named: a box on the compositor nobody named"
if [[ -n "$box_id" ]]; then press_on_box "$box_id" Return; fi
await_exit Return
expect_eq "X11 alone named: status" "$box_status" 1
expect_bytes "X11 alone named: stderr" "$WORK/err" ""
rm "$runtime/wayland-0"

finish
