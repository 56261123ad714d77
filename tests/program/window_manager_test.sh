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
# mutter says so when a client asks for the focus with the time 0.
for box in "${boxes[@]}"; do
    ! grep -i "timestamp of 0 for $box" "$WORK/wm.log" || fail "$manager: the box $box asked for the focus with the time 0"
done

finish
