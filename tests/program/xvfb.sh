# shellcheck shell=bash
# The tests that source this file read what it sets (box_status, box_text)
# and pass the arguments its functions take.
# shellcheck disable=SC2034,SC2120
# Starts a private Xvfb, with a small window manager on it so that windows get
# a title bar, a taskbar state and the focus as on a desktop, for the test that
# sources this file, and exports its DISPLAY. Both are stopped, by their PIDs,
# when the test ends.
for tool in Xvfb openbox xprop xdotool import tesseract valgrind; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
done
started_pids=()
stop_started() {
    local pid
    for pid in "${started_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${started_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    chmod -R u+w "$WORK" 2>/dev/null
    rm -rf "$WORK"
}
trap stop_started EXIT

# start_xvfb [ARGS...]: starts an Xvfb and sets xvfb_display to its name.
# shellcheck disable=SC2120 # box_test.sh passes some
start_xvfb() {
    local log=$WORK/xvfb.$RANDOM
    # -noreset: a server whose last client leaves would reset, refusing for a
    # moment the next one, such as the program while xdotool polls.
    Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp -noreset "$@" 5>"$log.display" 2>"$log.log" &
    started_pids+=($!)
    for _ in $(seq 100); do
        [[ -s "$log.display" ]] && break
        sleep 0.1
    done
    [[ -s "$log.display" ]] || { cat "$log.log" >&2; echo "FAIL: Xvfb did not start" >&2; exit 1; }
    xvfb_display=":$(cat "$log.display")"
}

start_xvfb
export DISPLAY=$xvfb_display

# start_window_manager NAME: starts the window manager NAME (openbox, mutter
# or kwin, X11 window managers all) on DISPLAY, with its settings and caches
# kept in the test's folder and no session bus, and waits until it manages
# the screen. openbox focuses no new window by itself: a window has the focus
# there because it asked for it.
start_window_manager() {
    local name=$1 check=""
    local -a environment=(XDG_CONFIG_HOME="$WORK/wm" XDG_CACHE_HOME="$WORK/wm" XDG_DATA_HOME="$WORK/wm"
                          XDG_RUNTIME_DIR="$WORK/wm/runtime" DBUS_SESSION_BUS_ADDRESS=disabled:)
    mkdir -p "$WORK/wm/openbox" && mkdir -m 700 "$WORK/wm/runtime"
    case $name in
        openbox)
            cat >"$WORK/wm/openbox/rc.xml" <<'EOF_RC'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>no</focusNew></focus>
</openbox_config>
EOF_RC
            env "${environment[@]}" openbox --sm-disable >"$WORK/wm.log" 2>&1 & ;;
        mutter) env "${environment[@]}" mutter --x11 --replace --sm-disable >"$WORK/wm.log" 2>&1 & ;;
        # No compositing: Xvfb has no OpenGL to give it.
        kwin) env "${environment[@]}" KWIN_COMPOSE=N kwin_x11 --replace >"$WORK/wm.log" 2>&1 & ;;
        *) echo "FAIL: no window manager $name" >&2; exit 1 ;;
    esac
    started_pids+=($!)
    # Managing once its check window names it (a manager before it on the
    # same server would leave its own behind).
    for _ in $(seq 200); do
        check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # //p')
        [[ -n "$check" ]] && xprop -id "$check" _NET_WM_NAME 2>/dev/null | grep -qi "\"$name" && break
        check=""
        sleep 0.1
    done
    [[ -n "$check" ]] || { cat "$WORK/wm.log" >&2; echo "FAIL: the window manager $name did not start" >&2; exit 1; }
}
start_window_manager "${window_manager:-openbox}"

# wait_for_window TITLE-REGEX [SECONDS]: prints the ids of the windows so
# titled, once there is one, waiting up to SECONDS (20).
wait_for_window() {
    local ids
    for _ in $(seq $((${2:-20} * 10))); do
        ids=$(xdotool search --onlyvisible --name "$1" 2>/dev/null || true)
        [[ -n "$ids" ]] && break
        sleep 0.1
    done
    echo "$ids"
}

# read_window ID PNG: saves a picture of the window with its frame and title
# bar, and prints the window's text as read off a picture of it.
read_window() {
    import -frame -window "$1" "$2"
    import -window "$1" "$WORK/window.png"
    convert "$WORK/window.png" -resize 200% "$WORK/ocr.png"
    tesseract "$WORK/ocr.png" - 2>/dev/null | sed 's/[“”]/"/g'
}

# press_on_box ID KEY: KEY on the box ID, as a person presses it: once the box
# has been up for a moment, before which it takes no key (it settles).
press_on_box() {
    sleep 1
    xdotool windowfocus --sync "$1" key "$2"
}

# show_box TITLE-REGEX DIR [PREFIX...]: starts the program in DIR (behind
# PREFIX) and finds its one box by title. Sets box_pid and box_id (empty when
# no box came); the program's output goes to $WORK/out and $WORK/err.
# BOX_WAIT sets how long to wait for the box, in seconds (20).
show_box() {
    local title=$1 dir=$2 ids
    shift 2
    (cd "$dir" && exec "$@" "$PHYSMEM" >"$WORK/out" 2>"$WORK/err") &
    box_pid=$!
    ids=$(wait_for_window "$title" "${BOX_WAIT:-20}")
    expect_eq "windows titled '$title'" "$(echo "$ids" | grep -c .)" 1
    box_id=$(echo "$ids" | head -n1)
}

# await_exit WHAT: waits up to 20 s for the program of show_box to end; sets
# box_status, or, when it did not end, fails, stops it and leaves it empty.
await_exit() {
    box_status=""
    for _ in $(seq 200); do
        kill -0 "$box_pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$box_pid" 2>/dev/null; then
        fail "the program did not end after $1"
        kill "$box_pid" 2>/dev/null || true
        wait "$box_pid" 2>/dev/null || true
        return
    fi
    set +e
    wait "$box_pid"
    # shellcheck disable=SC2034 # for the caller
    box_status=$?
    set -e
}

# dismiss_box TITLE-REGEX SCREENSHOT DIR [PREFIX...]: runs the program in DIR,
# finds its one box by title, keeps a picture of it, presses Return on it as a
# person would, and waits for the program to end. Sets box_text (the box as
# read off the picture), box_id and box_status (empty when the program did not
# end); the program's output is in $WORK/out and $WORK/err. The function named
# by box_checks, if any, looks at the open box first.
dismiss_box() {
    local title=$1 screenshot=$2 dir=$3
    shift 3
    show_box "$title" "$dir" "$@"
    box_text=""
    if [[ -n "$box_id" ]]; then
        [[ -z "${box_checks:-}" ]] || "$box_checks"
        # shellcheck disable=SC2034 # for the caller
        box_text=$(read_window "$box_id" "$screenshot")
        kill -0 "$box_pid" 2>/dev/null || fail "the program ended while its box was open"
        press_on_box "$box_id" Return
    fi
    await_exit Return
}

# expect_warning_icon WHAT PNG: the picture of a box shows the warning icon,
# the orange triangle; nothing else in a box is orange.
expect_warning_icon() {
    local orange
    orange=$(convert "$2" -fx '(r > 0.75 && g > 0.3 && g < 0.8 && b < 0.4) ? 1 : 0' -format '%[fx:round(mean * w * h)]' info:)
    ((orange > 200)) || fail "$1: no warning icon in the box ($orange orange pixels)"
}
