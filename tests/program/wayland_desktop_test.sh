#!/usr/bin/env bash
# The warning box on a desktop's own Wayland session: $2 is mutter (GNOME's
# compositor) or kwin (KDE's), nested in an Xvfb of its own, whose window the
# test types into and takes pictures of. While the user goes on typing, or
# holds Return down, as the box comes up, the box stays open; once the
# keyboard has been quiet, Return closes it, status 1. Two boxes at once:
# Return on the one on top gives the other the focus, and Return at once on
# that one answers it or, too soon, is no answer, which the box shows with
# its OK greyed. Skipped where the compositor is not installed, has no nested
# Wayland mode, or does not start here.
compositor=$2
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
case $compositor in
    mutter) need_tools mutter dbus-daemon ;;
    kwin) need_tools kwin_wayland dbus-daemon ;;
    *) echo "FAIL: no compositor $compositor" >&2; exit 1 ;;
esac
if [[ "$compositor" == mutter ]] && ! mutter --help 2>&1 | grep -q -- '--nested'; then
    skip "the box on mutter's Wayland session" "$(mutter --version 2>/dev/null | head -n1) has no --nested"
    finish
fi
# shellcheck source=xvfb.sh
source "$(dirname "$0")/xvfb.sh"
mkdir -p "$WORK/box/zof"
runtime=$WORK/runtime
mkdir -m 700 "$runtime"

# The compositor on an Xvfb of its own, with a session bus of its own
# (mutter will not run without one), ended by its PID with the test, and
# nothing of the machine's settings.
start_xvfb
nested_x=$xvfb_display
dbus-daemon --session --nofork --print-address=3 3>"$WORK/bus" 2>"$WORK/bus.log" &
started_pids+=($!)
await_start "$WORK/bus" "$WORK/bus.log" "the session bus"
environment=(DISPLAY="$nested_x" XDG_RUNTIME_DIR="$runtime" XDG_CONFIG_HOME="$WORK/home" XDG_CACHE_HOME="$WORK/home"
             XDG_DATA_HOME="$WORK/home" DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$WORK/bus")")
case $compositor in
    mutter) env "${environment[@]}" mutter --wayland --nested --no-x11 --wayland-display=physmem-desktop \
                >"$WORK/compositor.log" 2>&1 & ;;
    # kwin_wayland carries a file capability (cap_sys_resource, for its
    # limits), and a container that may not grant it refuses to run it at
    # all; a copy carries none.
    kwin) cp "$(command -v kwin_wayland)" "$WORK/kwin_wayland"
          env "${environment[@]}" "$WORK/kwin_wayland" --x11-display "$nested_x" --socket physmem-desktop \
              --no-lockscreen >"$WORK/compositor.log" 2>&1 & ;;
esac
started_pids+=($!)
output=""
for _ in $(seq 150); do
    output=$(DISPLAY=$nested_x xwininfo -root -children 2>/dev/null | awk '/^ +0x[0-9a-f]+ / { print $1; exit }')
    # Its window on the screen, not one made and not yet mapped (Debian 13's
    # KWin), which no key can be sent to.
    [[ -S "$runtime/physmem-desktop" && -n "$output" ]] &&
        DISPLAY=$nested_x xwininfo -id "$output" 2>/dev/null | grep -q 'Map State: IsViewable' && break
    output=""
    sleep 0.1
done
if [[ -z "$output" ]]; then
    skip "the box on $compositor's Wayland session" "$compositor did not start nested here: $(tail -n1 "$WORK/compositor.log")"
    finish
fi
wayland=(env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=physmem-desktop)
# Keys reach the compositor through its window on that server.
DISPLAY=$nested_x xdotool windowfocus --sync "$output"
nested() { DISPLAY=$nested_x "$@"; }
nested import -window "$output" "$WORK/desktop.png"

# box_picture PNG: the compositor's picture of the box, cut to its light
# body (box_body: where, as WIDTHxHEIGHT+X+Y), and nothing (no PNG) where no
# box is drawn. The compositor draws its pointer in the top left corner,
# which is left out.
box_picture() {
    local body
    rm -f "$1"
    box_body=""
    nested import -window "$output" "$WORK/screen.png"
    body=$(convert "$WORK/screen.png" -fill black -draw 'rectangle 0,0 31,31' \
        -fx '(r > 0.9 && g > 0.9 && b > 0.9) ? 1 : 0' -format '%@' info: 2>/dev/null | tail -n 1)
    [[ "$body" =~ ^[1-9][0-9]*x[1-9][0-9]*\+ ]] || return 0
    box_body=$body
    convert "$WORK/screen.png" -crop "$body" +repage "$1"
}

# start_box: the program, with its box on the compositor; sets box_pid, and
# waits up to a minute for a box to be drawn (a picture unlike the desktop's).
start_box() {
    (cd "$WORK/box" && exec "${wayland[@]}" "$PHYSMEM" >"$WORK/out" 2>"$WORK/err") &
    box_pid=$!
    for _ in $(seq 600); do
        nested import -window "$output" "$WORK/screen.png"
        cmp -s <(convert "$WORK/screen.png" rgb:-) <(convert "$WORK/desktop.png" rgb:-) || return 0
        kill -0 "$box_pid" 2>/dev/null || break
        sleep 0.1
    done
    fail "$compositor: no box came"
}

# quiet_return WHAT: once the keyboard has been quiet, Return closes the box:
# status 1, silently.
quiet_return() {
    sleep 1.5
    kill -0 "$box_pid" 2>/dev/null && nested xdotool key Return
    await_exit "$1"
    expect_eq "$1: status" "$box_status" 1
    expect_bytes "$1: stderr" "$WORK/err" ""
}

# The user goes on typing, 20 keys a second, from before the box comes up
# until 3 s after.
(
    until=$((SECONDS + 60))
    while ((SECONDS < until)) && [[ ! -e "$WORK/box-up" ]]; do nested xdotool type --delay 50 'ls -l zof '; done
    until=$((SECONDS + 3))
    while ((SECONDS < until)); do nested xdotool type --delay 50 $'make \rcd - \r'; done
) &
typist=$!
start_box
touch "$WORK/box-up"
wait "$typist"
rm -f "$WORK/box-up"
kill -0 "$box_pid" 2>/dev/null || fail "$compositor: typing that went on dismissed the box"
quiet_return "$compositor, after typing went on"

# Return held down as the box comes up, and for 2 s after, repeating.
nested xdotool keydown Return
start_box
sleep 2
nested xdotool keyup Return
kill -0 "$box_pid" 2>/dev/null || fail "$compositor: a held Return's repeats dismissed the box"
quiet_return "$compositor, after Return was held"

# Two boxes, the second on top of the first and focused. Return closes it;
# once it has gone from the screen (KWin takes a tenth of a second or more)
# the user gives the first the focus with a click on its text (KWin 6 gives
# it none by itself), and Return 0.1 s later answers it or, come before it
# has settled from the focus, is no answer, which it shows with its OK
# greyed; settled, it is ready again.
start_box
first=$box_pid
sleep 1.5
box_picture "$WORK/alone.png"
alone=$(identify -format '%wx%h' "$WORK/alone.png")
start_box
sleep 1.5
box_picture "$WORK/ready.png"
ready_label=$(ok_label "$WORK/ready.png")
[[ -n "$ready_label" ]] || fail "$compositor: the settled box's OK is greyed"
nested xdotool key Return
for _ in $(seq 50); do
    box_picture "$WORK/answered.png"
    [[ "$(identify -format '%wx%h' "$WORK/answered.png" 2>/dev/null)" == "$alone" ]] && break
done
if [[ "$box_body" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]]; then
    nested xdotool mousemove --window "$output" $((BASH_REMATCH[3] + BASH_REMATCH[1] / 2)) \
        $((BASH_REMATCH[4] + BASH_REMATCH[2] / 3)) click 1
fi
nested xdotool sleep 0.1 key Return
box_picture "$WORK/answered.png"
await_exit "Return on the box on top"
expect_eq "$compositor, two boxes, Return on the one on top: status" "$box_status" 1
box_pid=$first
if kill -0 "$box_pid" 2>/dev/null; then
    label=$([[ -f "$WORK/answered.png" ]] && ok_label "$WORK/answered.png")
    if [[ -n "$label" ]]; then fail "$compositor, two boxes: Return 0.1 s after the focus came not heard, and OK drawn ready"
    else echo "$compositor, two boxes: Return 0.1 s after the focus came: visibly not ready"; fi
    sleep 1.5
    box_picture "$WORK/ready.png"
    [[ -n "$(ok_label "$WORK/ready.png")" ]] || fail "$compositor, two boxes: settled again, the box's OK is greyed"
else
    echo "$compositor, two boxes: Return 0.1 s after the focus came: heard"
fi
quiet_return "$compositor, two boxes, the other"

finish
