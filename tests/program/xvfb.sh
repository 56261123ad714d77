# Starts a private Xvfb for the test that sources this file and exports its
# DISPLAY; it is stopped when the test ends.
for tool in Xvfb xdotool import tesseract; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
done
Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp 5>"$WORK/display" 2>"$WORK/xvfb.log" &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null; chmod -R u+w "$WORK" 2>/dev/null; rm -rf "$WORK"' EXIT
for _ in $(seq 100); do
    [[ -s "$WORK/display" ]] && break
    sleep 0.1
done
[[ -s "$WORK/display" ]] || { cat "$WORK/xvfb.log" >&2; echo "FAIL: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$WORK/display")"

# wait_for_window TITLE-REGEX: prints the id of the one window so titled.
wait_for_window() {
    local ids
    for _ in $(seq 200); do
        ids=$(xdotool search --onlyvisible --name "$1" 2>/dev/null || true)
        [[ -n "$ids" ]] && break
        sleep 0.1
    done
    echo "$ids"
}

# read_window ID PNG: saves a picture of the window and prints its text as
# read off the picture.
read_window() {
    import -window "$1" "$2"
    convert "$2" -resize 200% "$WORK/ocr.png"
    tesseract "$WORK/ocr.png" - 2>/dev/null | sed 's/[“”]/"/g'
}

# wait_for_exit STATUS-FILE: waits up to 20 s for the program to end.
wait_for_exit() {
    for _ in $(seq 200); do
        [[ -s "$1" ]] && return 0
        sleep 0.1
    done
    return 1
}

# dismiss_box TITLE-REGEX SCREENSHOT DIR [PREFIX...]: runs the program in DIR,
# finds its one box by title, keeps a picture of it, presses Return on it as a
# person would, and waits for the program to end. Sets box_text (the box as
# read off the picture) and box_status (empty when the program did not end);
# the program's output is in $WORK/out and $WORK/err.
dismiss_box() {
    local title=$1 screenshot=$2 dir=$3 ids id
    shift 3
    rm -f "$WORK/status"
    (cd "$dir" && set +e && { "$@" "$PHYSMEM" >"$WORK/out" 2>"$WORK/err"; echo $? >"$WORK/status"; }) &

    box_text=""
    ids=$(wait_for_window "$title")
    expect_eq "windows titled '$title'" "$(echo "$ids" | grep -c .)" 1
    if [[ -n "$ids" ]]; then
        id=$(echo "$ids" | head -n1)
        box_text=$(read_window "$id" "$screenshot")
        [[ ! -s "$WORK/status" ]] || fail "the program ended while its box was open"
        xdotool windowfocus --sync "$id" key Return
    fi

    box_status=""
    if wait_for_exit "$WORK/status"; then
        box_status=$(cat "$WORK/status")
    else
        fail "the program did not end after Return"
        pkill -f "$PHYSMEM" || true
    fi
}
