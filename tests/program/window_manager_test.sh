#!/usr/bin/env bash
# The warning box under the window manager $2 (openbox, mutter or kwin), while
# the user who started the program goes on typing into the focused terminal:
# the box comes up on top, the keys typed before it could be read leave it
# open, and it asks for the focus with a real time, never 0. The window
# manager decides whether it takes the focus from the typing user; where it
# does not, the box is still on top, and the user clicks it. Once it has
# settled, Return, Escape and Space each close it, status 1. Skipped where
# the window manager is not installed.
manager=$2
declare -A command_of=([openbox]=openbox [mutter]=mutter [kwin]=kwin_x11)
[[ -n "${command_of[$manager]:-}" ]] || { echo "FAIL: no window manager $manager" >&2; exit 1; }
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
need_tools "${command_of[$manager]}" xev
# Unstable's mutter (51) is a Wayland compositor only: it has no --x11.
if [[ "$manager" == mutter ]] && ! mutter --help 2>&1 | grep -q -- '--x11'; then
    skip "the box under mutter" "$(mutter --version 2>/dev/null | head -n1) has no X11 mode"
    finish
fi
window_manager=$manager
# shellcheck source=xvfb.sh
source "$(dirname "$0")/xvfb.sh"
mkdir -p "$WORK/box/zof"

# The terminal the user typed the command into: a window that has the focus.
xev -name physmem-terminal >/dev/null 2>&1 &
started_pids+=($!)
terminal=$(wait_for_window '^physmem-terminal$')
[[ -n "$terminal" ]] || { echo "FAIL: the terminal window did not come up" >&2; exit 1; }

# click WINDOW: a click into the window, as a person gives it the focus.
click() {
    xdotool mousemove --sync --window "$1" 20 20 click 1
}

# user_time WINDOW: the window's _NET_WM_USER_TIME, on the window itself or
# on the one it names for it (_NET_WM_USER_TIME_WINDOW).
user_time() {
    local holder
    holder=$(xprop -id "$1" _NET_WM_USER_TIME_WINDOW | sed -n 's/.*window id # //p')
    for window in "$1" $holder; do
        xprop -id "$window" _NET_WM_USER_TIME | sed -n 's/.* = //p'
    done | head -n1
}

# active_window WANTED: the focused window, once it is WANTED (5 s at most).
active_window() {
    local active=""
    for _ in $(seq 50); do
        active=$(xdotool getactivewindow 2>/dev/null || true)
        [[ "$active" == "$1" ]] && break
        sleep 0.1
    done
    echo "$active"
}

# type_over: Space and Return, one after the other, into whatever window has
# the focus, until the focus leaves the terminal or the box is seen, and
# once more after that, as a typist who has not looked up yet would (20 s at
# most). xprop reports each change of the focus as it happens.
type_over() {
    local until=$((SECONDS + 20)) spy terminal_hex active
    terminal_hex=$(printf '0x%x' "$terminal")
    xprop -root -spy _NET_ACTIVE_WINDOW >"$WORK/active" 2>/dev/null &
    spy=$!
    while ((SECONDS < until)); do
        xdotool key space Return 2>/dev/null || true
        active=$(tail -n1 "$WORK/active")
        [[ -z "$active" || "$active" == *"$terminal_hex" ]] || break
        [[ -z "$(xdotool search --onlyvisible --name '^21 - physmem$' 2>/dev/null)" ]] || break
    done
    xdotool key space Return 2>/dev/null || true
    kill "$spy"
    wait "$spy" 2>/dev/null || true
}

boxes=()
for close_key in Return Escape space; do
    run="$manager, closed with $close_key"
    click "$terminal"
    expect_eq "$run: the terminal has the focus" "$(active_window "$terminal")" "$terminal"
    type_over &
    typist=$!
    show_box '^21 - physmem$' "$WORK/box"
    wait "$typist"
    if [[ -n "$box_id" ]]; then
        boxes+=("$(printf '0x%x' "$box_id")")
        kill -0 "$box_pid" 2>/dev/null || fail "$run: keys typed for the terminal dismissed the box"
        sleep 0.5
        top=$(xprop -root _NET_CLIENT_LIST_STACKING | grep -o '0x[0-9a-f]*' | tail -n1)
        expect_eq "$run: the window on top" "$((top))" "$box_id"
        time=$(user_time "$box_id")
        [[ -n "$time" && "$time" != 0 ]] || fail "$run: the box's user time is [$time], not a real time"
        active=$(active_window "$box_id")
        if [[ "$active" == "$box_id" ]]; then
            echo "$run: the box took the focus"
        else
            expect_eq "$run: the window focused instead of the box" "$active" "$terminal"
            echo "$run: the terminal kept the focus; the box is clicked"
            click "$box_id"
            expect_eq "$run: the box, clicked: the focused window" "$(active_window "$box_id")" "$box_id"
        fi
        # Settled: now the key closes it.
        sleep 1
        xdotool key "$close_key"
    fi
    await_exit "$close_key"
    expect_eq "$run: status" "$box_status" 1
    expect_bytes "$run: stdout" "$WORK/out" ""
    expect_bytes "$run: stderr" "$WORK/err" ""
done

# picture_box SHOT: a picture of the box's window now, in $WORK/SHOT.png.
picture_box() {
    # Bounded: import waits for ever on a window that goes as it reads it.
    timeout 10 import -window "$box_id" "$WORK/$1.png" 2>/dev/null || rm -f "$WORK/$1.png"
}

# focus_box WHAT: the box has the focus, given by a click where the window
# manager kept it from the box; waits until it has settled from that.
focus_box() {
    if [[ "$(active_window "$box_id")" != "$box_id" ]]; then
        click "$box_id"
        expect_eq "$1: the box, clicked: the focused window" "$(active_window "$box_id")" "$box_id"
    fi
    sleep 1.5
}

# A launcher's startup ID of this start (its time the last box's, a moment
# ago) gives the box that time to ask for the focus with. One inherited from
# a terminal that never clears it, 30 s old, does not: the box asks with the
# server's time of now, later than the last box's.
last_time=$time
for age in 0 30000; do
    id_time=$(((last_time - age) & 0xffffffff))
    run="$manager, a startup ID ${age} ms old"
    show_box '^21 - physmem$' "$WORK/box" env DESKTOP_STARTUP_ID="terminal-1-physmem_TIME$id_time"
    if [[ -n "$box_id" ]]; then
        time=$(user_time "$box_id")
        if ((age == 0)); then
            expect_eq "$run: the box's user time" "$time" "$id_time"
        else
            ((time > last_time)) || fail "$run: the box's user time is $time, not after the last box's $last_time"
        fi
        focus_box "$run"
        xdotool key Return
    fi
    await_exit "$run"
    expect_eq "$run: status" "$box_status" 1
done

# answer_box WHAT: once the keyboard has been quiet, Return answers the box:
# the program ends, status 1, silently.
answer_box() {
    if [[ -n "$box_id" ]] && kill -0 "$box_pid" 2>/dev/null; then
        focus_box "$1"
        picture_box ready
        [[ -n "$(ok_label "$WORK/ready.png")" ]] || fail "$1: the settled box's OK is greyed"
        xdotool key Return
    fi
    await_exit "$1"
    expect_eq "$1: status" "$box_status" 1
    expect_bytes "$1: stderr" "$WORK/err" ""
}

# The typist goes on typing for the terminal, at 20 keys a second, until
# well after the box has come up and settled, without looking up: nothing
# of it answers the box, whichever window the keys reach. Then, the keyboard
# quiet, Return does.
click "$terminal"
(
    until=$((SECONDS + 30))
    while ((SECONDS < until)) && [[ -z "$(windows_titled '^21 - physmem$')" ]]; do
        xdotool type --delay 50 'ls -l zof ' 2>/dev/null || true
    done
    until=$((SECONDS + 3))
    while ((SECONDS < until)); do xdotool type --delay 50 $'make \rcd - \r' 2>/dev/null || true; done
) &
typist=$!
show_box '^21 - physmem$' "$WORK/box"
wait "$typist"
kill -0 "$box_pid" 2>/dev/null || fail "$manager: typing that went on dismissed the box"
[[ -z "$box_id" ]] || echo "$manager, typing went on: the box ($(active_window "$box_id" | sed "s/^$box_id\$/focused/")) is still up"
answer_box "$manager, after typing went on"

# Return held down in the terminal as the box comes up, repeating (the X
# server's 660 ms, then 25 a second) until well after the box has settled:
# no repeat answers the box.
click "$terminal"
xdotool keydown Return
show_box '^21 - physmem$' "$WORK/box"
sleep 2
xdotool keyup Return
kill -0 "$box_pid" 2>/dev/null || fail "$manager: a held Return's repeats dismissed the box"
answer_box "$manager, after Return was held"

# A fast typist's keys roll over: Return, pressed while the key before it
# is still down, is no answer to the settled box.
show_box '^21 - physmem$' "$WORK/box"
if [[ -n "$box_id" ]]; then
    focus_box "$manager, keys rolled over"
    xdotool keydown l keydown Return keyup l keyup Return
    sleep 0.5
    kill -0 "$box_pid" 2>/dev/null || fail "$manager: Return rolled over from another key dismissed the box"
fi
answer_box "$manager, after keys rolled over"

# click_ok: a click on the middle of OK's label.
click_ok() {
    local x y
    read -r x y < <(sed -E 's/^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$/\1 \2 \3 \4/' <<<"$ready_label" |
        awk '{ print $3 + int($1 / 2), $4 + int($2 / 2) }')
    # From outside the box, as a hand comes to it: a pointer that is there
    # already brings the button no entering, and the button takes no click.
    # Not --sync, which waits for a move it may never see.
    timeout 10 xdotool mousemove 0 0 sleep 0.1 mousemove --window "$box_id" "$x" "$y" sleep 0.1 click 1 || true
}

# The user gives another window the focus, then gives it back to the box
# (as its taskbar entry does) and presses Return 0.1, 0.5 or 1 s later: the
# box hears it, or shows plainly, with its OK greyed, that it takes no key
# yet; in 0.1 s it has not settled from the focus. The box is ready again,
# OK drawn as before, once it has; clicked then, OK closes it.
show_box '^21 - physmem$' "$WORK/box"
if [[ -n "$box_id" ]]; then
    focus_box "$manager, focus given back"
    picture_box ready
    ready_label=$(ok_label "$WORK/ready.png")
    [[ -n "$ready_label" ]] || fail "$manager: the settled box's OK is greyed"
    for delay in 0.1 0.5 1; do
        run="$manager, Return ${delay} s after the focus came back"
        # The box stands over the terminal: its taskbar entry, then.
        xdotool windowactivate --sync "$terminal"
        expect_eq "$run: the terminal has the focus" "$(active_window "$terminal")" "$terminal"
        # Focused once, the box stays above the others no longer.
        sleep 0.3
        top=$(xprop -root _NET_CLIENT_LIST_STACKING | grep -o '0x[0-9a-f]*' | tail -n1)
        expect_eq "$run: the window on top" "$((top))" "$terminal"
        xdotool windowactivate --sync "$box_id" sleep "$delay" key Return
        picture_box answered
        sleep 0.3
        if ! kill -0 "$box_pid" 2>/dev/null; then
            echo "$run: heard"
            [[ "$delay" != 0.1 ]] || fail "$run: heard before the box had settled from the focus"
            break
        fi
        label=$(ok_label "$WORK/answered.png")
        if [[ -n "$label" ]]; then fail "$run: not heard, and OK was drawn ready ($label)"; else echo "$run: visibly not ready"; fi
        sleep 1.5
        picture_box ready
        expect_eq "$run: settled again, the box's OK label" "$(ok_label "$WORK/ready.png")" "$ready_label"
    done
    if kill -0 "$box_pid" 2>/dev/null; then click_ok; fi
fi
await_exit "OK clicked"
expect_eq "$manager, OK clicked: status" "$box_status" 1
expect_bytes "$manager, OK clicked: stderr" "$WORK/err" ""

# A click on OK as soon as the box is there (where the last box drew it) is
# no answer; once the box has settled, one is.
show_box '^21 - physmem$' "$WORK/box"
if [[ -n "$box_id" && -n "${ready_label:-}" ]]; then
    click_ok
    sleep 0.5
    if kill -0 "$box_pid" 2>/dev/null; then
        sleep 1.5
        click_ok
    else
        fail "$manager: a click on OK as the box came up dismissed it"
    fi
fi
await_exit "OK clicked"
expect_eq "$manager, OK clicked once settled: status" "$box_status" 1
expect_bytes "$manager, OK clicked once settled: stderr" "$WORK/err" ""

# mutter says so when a client asks for the focus with the time 0.
for box in "${boxes[@]}"; do
    ! grep -i "timestamp of 0 for $box" "$WORK/wm.log" || fail "$manager: the box $box asked for the focus with the time 0"
done

finish
