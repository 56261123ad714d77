# shellcheck shell=bash
# The tests that source this file read what it sets (box_status, box_text)
# and pass the arguments its functions take.
# shellcheck disable=SC2034,SC2120
# Starts a private Xvfb, with a small window manager on it so that windows get
# a title bar, a taskbar state and the focus as on a desktop, for the test that
# sources this file, and exports its DISPLAY. Both are stopped, by their PIDs,
# when the test ends.
need_tools Xvfb openbox xprop xdotool import

# can_read WHAT: whether a box's text can be read off its picture here
# (tesseract); where it cannot, the check WHAT is skipped, saying so.
can_read() { have_tools "$1" tesseract; }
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
    await_start "$log.display" "$log.log" Xvfb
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

# windows_titled TITLE-REGEX: the ids of the visible windows so titled.
# Debian 13's mutter (48) draws each window's frame in a client of its own,
# mutter-x11-frames, whose frame windows carry the title of the window they
# frame: those are not the window, and are left out.
windows_titled() {
    local id
    for id in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
        xprop -id "$id" WM_CLASS 2>/dev/null | grep -qF '"mutter-x11-frames"' || echo "$id"
    done
}

# wait_for_window TITLE-REGEX [SECONDS]: prints the ids of the windows so
# titled, once there is one, waiting up to SECONDS (20).
wait_for_window() {
    local ids
    for _ in $(seq $((${2:-20} * 10))); do
        ids=$(windows_titled "$1")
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
    command -v tesseract >/dev/null || return 0
    convert "$WORK/window.png" -resize 200% "$WORK/ocr.png"
    tesseract "$WORK/ocr.png" - 2>/dev/null | sed 's/[“”]/"/g'
}

# press_on_box ID KEY: KEY on the box ID, as a person presses it: once the box
# has been up for a moment, before which it takes no key (it settles), and
# again while the box is still there. A box's process that valgrind or a
# loaded machine slows hears of its focus late, and settles from then on.
press_on_box() {
    for _ in $(seq 30); do
        sleep 1
        xdotool getwindowname "$1" >/dev/null 2>&1 || return 0
        xdotool windowfocus --sync "$1" key "$2" 2>/dev/null || return 0
    done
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

# await_exit WHAT: waits up to a minute for the program of show_box to end
# (a loaded machine may take seconds); sets box_status, or, when it did not
# end, fails, stops it and leaves it empty.
await_exit() {
    box_status=""
    for _ in $(seq 600); do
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

# await_ready ID: waits up to about 5 s for the box ID to draw its OK ready,
# as it does once it has settled, so that a picture of it reads as its user
# then reads it (a greyed OK is too faint for OCR on Debian 13).
await_ready() {
    for _ in $(seq 25); do
        import -window "$1" "$WORK/settling.png" 2>/dev/null || return 0
        [[ -n "$(ok_label "$WORK/settling.png")" ]] && return 0
        sleep 0.2
    done
}

# dismiss_box TITLE-REGEX SCREENSHOT DIR [PREFIX...]: runs the program in DIR,
# finds its one box by title, keeps a picture of it, presses Return on it as a
# person would, and waits for the program to end. Sets box_text (the box as
# read off the picture), box_id and box_status (empty when the program did not
# end); the program's output is in $WORK/out and $WORK/err, the picture of
# the box's window without its frame in $WORK/window.png. The function named
# by box_checks, if any, looks at the open box first.
dismiss_box() {
    local title=$1 screenshot=$2 dir=$3
    shift 3
    show_box "$title" "$dir" "$@"
    box_text=""
    if [[ -n "$box_id" ]]; then
        [[ -z "${box_checks:-}" ]] || "$box_checks"
        await_ready "$box_id"
        # shellcheck disable=SC2034 # for the caller
        box_text=$(read_window "$box_id" "$screenshot")
        kill -0 "$box_pid" 2>/dev/null || fail "the program ended while its box was open"
        press_on_box "$box_id" Return
    fi
    await_exit Return
}

# icon_shape PNG EXPRESSION: the leftmost thing in the picture of a box's
# window, drawn in the pixels the -fx EXPRESSION gives 1: where the box's
# icon stands, left of its text. Prints its width, its first and last rows,
# and the row where it is widest.
icon_shape() {
    local width height first last
    read -r width height < <(identify -format '%w %h\n' "$1")
    convert "$1" -fx "$2" -colorspace Gray "$WORK/mask.png" >/dev/null
    # Each column's share of such pixels; the first run of columns that have any.
    read -r first last < <(convert "$WORK/mask.png" -scale "${width}x1!" -depth 16 txt:- |
        awk -F'[,:]' "$pixel_value"'NR > 1 { on = value() > 0 }
            on && first == "" { first = $1 } !on && first != "" && last == "" { last = $1 - 1 }
            END { if (last == "") last = $1; print first, last }')
    [[ -n "$first" ]] || { echo "0 0 0 0"; return; }
    # Each row's width within those columns.
    convert "$WORK/mask.png" -crop "$((last - first + 1))x$height+$first+0" +repage -scale "1x${height}!" -depth 16 txt:- |
        awk -F'[,:]' -v width="$((last - first + 1))" "$pixel_value"'NR > 1 && value() > 0 {
            if (top == "") top = $2; bottom = $2
            if (value() > widest) { widest = value(); row = $2 } } END { print width, top, bottom, row }'
}

# For awk, over ImageMagick's text form of a picture ("X,Y: (V...)  ..."):
# the pixel's first value, whichever number of channels the version prints.
pixel_value='function value(  v) { v = $0; sub(/^[^(]*\(/, "", v); return v + 0 } '

# The smallest icon a theme gives for the dialog size: Debian 13's Adwaita
# has its colour icons at 16 pixels only, where Debian 12's and the symbolic
# ones come at 48. No letter of the text is as wide.
icon_pixels=16

# expect_icon WHAT PNG NAME SHAPE PIXELS: the leftmost thing in the picture
# of a box's window, made of the pixels the -fx test PIXELS picks, is an icon
# of SHAPE: a triangle (widest at its base) or a disc (widest about its
# middle).
expect_icon() {
    local width top bottom row widest
    read -r width top bottom row < <(icon_shape "$2" "$5")
    ((width >= icon_pixels * 3 / 4 && bottom - top >= icon_pixels * 3 / 4)) ||
        fail "$1: no $3 icon (the leftmost thing is $width by $((bottom - top + 1)) pixels)"
    widest=$((row - top))
    case $4 in
        triangle) ((widest >= (bottom - top) * 3 / 4)) ;;
        disc) ((widest > (bottom - top) / 4 && widest < (bottom - top) * 3 / 4)) ;;
    esac || fail "$1: the icon is no $4 (widest at row $widest of $((bottom - top + 1)))"
}

# expect_warning_icon WHAT PNG: the warning icon, a triangle. Drawn by the
# theme in colour (the orange triangle of Debian 12's Adwaita, or of
# adwaita-icon-theme-legacy) or, where the theme has its symbolic icon only
# (Debian 13 and later), in the text's dark colour.
expect_warning_icon() {
    expect_icon "$1" "$2" warning triangle \
        '(r > 0.75 && g > 0.3 && g < 0.8 && b < 0.4) || (r < 0.35 && g < 0.35 && b < 0.35) ? 1 : 0'
}

# expect_error_icon WHAT PNG: the error icon, a disc. Red in colour, or in
# the text's colour where the theme has its symbolic icon only.
expect_error_icon() {
    expect_icon "$1" "$2" error disc '(r > 0.6 && g < 0.3 && b < 0.3) || (r < 0.35 && g < 0.35 && b < 0.35) ? 1 : 0'
}

# ok_label PNG: where the picture of a box's window draws the label of its
# button in the text's dark colour, as WIDTHxHEIGHT+X+Y within the picture;
# empty where the button row has none: OK is greyed, the box takes no input.
ok_label() {
    local width height top geometry
    read -r width height < <(identify -format '%w %h\n' "$1")
    top=$((height * 7 / 10))
    # The last line: Debian 13's ImageMagick (7.1.1) prints a line "list"
    # of its own before it.
    geometry=$(convert "$1" -crop "${width}x$((height - top))+0+$top" +repage \
        -fx '(r < 0.35 && g < 0.35 && b < 0.35) ? 1 : 0' -format '%@' info: 2>/dev/null | tail -n 1)
    [[ "$geometry" =~ ^([1-9][0-9]*x[0-9]+\+[0-9]+)\+([0-9]+)$ ]] || return 0
    echo "${BASH_REMATCH[1]}+$((BASH_REMATCH[2] + top))"
}
