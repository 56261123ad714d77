#!/usr/bin/env bash
# The box and the session bus. With no bus named (a plain X session, ssh -X),
# the program leaves nothing running once it has ended: no bus is started for
# the box. On a session bus (a private one here) a screen reader hears the
# box through AT-SPI, its title first: the error number and source the user
# is asked to quote. The processes each run starts are told apart by a mark
# in their environment, and ended by their PIDs where any is left.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
# shellcheck source=xvfb.sh
source "$(dirname "$0")/xvfb.sh"
here=$(cd "$(dirname "$0")" && pwd)
# dbus-launch is what would start a bus for the box; without it the case
# would pass whatever the program did.
need_tools dbus-launch dbus-daemon /usr/bin/python3
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { skip "the box read by AT-SPI" "python3-pyatspi is not installed"; finish; }
mkdir -p "$WORK/box/zof"
mkdir -m 700 "$WORK/runtime"

# marked MARK: the PIDs of the processes whose environment holds the mark.
marked() {
    grep -lzx "PHYSMEM_TEST_MARK=$1" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3 || true
}

# left_running WHAT MARK: fails for every process of MARK still running after
# up to 10 s, and ends it.
left_running() {
    local left
    local until=$((SECONDS + 10))
    while ((SECONDS < until)); do
        left=$(marked "$2")
        [[ -z "$left" ]] && return
        sleep 0.2
    done
    for pid in $left; do
        fail "$1: left running: $pid $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"
        kill "$pid" 2>/dev/null || true
    done
}

# dismiss_settled: Return on the box of show_box once it has settled, and the
# program's end.
dismiss_settled() {
    if [[ -n "$box_id" ]]; then press_on_box "$box_id" Return; fi
    await_exit Return
}

# No session bus named, and none at the runtime folder's usual place.
mark=no-bus-$$
show_box '^21 - physmem$' "$WORK/box" env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$WORK/runtime" \
    PHYSMEM_TEST_MARK="$mark"
dismiss_settled
expect_eq "no session bus: status" "$box_status" 1
expect_bytes "no session bus: stderr" "$WORK/err" ""
left_running "no session bus" "$mark"

# A session bus that takes every connection and never answers, named or at
# the runtime folder's usual place: the box comes up all the same, within a
# few seconds, without it.
silent_bus() {
    /usr/bin/python3 -c '
import socket, sys
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(sys.argv[1])
server.listen(64)
print(flush=True)
held = []
while True:
    held.append(server.accept()[0])' "$1" >"$WORK/silent.ready" &
    started_pids+=($!)
    for _ in $(seq 100); do
        [[ -s "$WORK/silent.ready" ]] && return
        sleep 0.1
    done
    echo "FAIL: the silent bus did not start" >&2
    exit 1
}
mkdir -m 700 "$WORK/silent"
silent_bus "$WORK/silent/bus"
for named in yes no; do
    run="a session bus that never answers (named: $named)"
    if [[ "$named" == yes ]]; then
        where=(DBUS_SESSION_BUS_ADDRESS="unix:path=$WORK/silent/bus,guid=0123456789abcdef0123456789abcdef")
    else
        where=(-u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$WORK/silent")
    fi
    started=$SECONDS
    BOX_WAIT=8 show_box '^21 - physmem$' "$WORK/box" env "${where[@]}"
    [[ -z "$box_id" ]] || echo "$run: the box came within $((SECONDS - started)) s"
    dismiss_settled
    expect_eq "$run: status" "$box_status" 1
    expect_bytes "$run: stderr" "$WORK/err" ""
done

# A session bus of the test's own, with AT-SPI started on it as it is on a
# desktop (the bus starts the accessibility bus when the box asks for it).
mark=private-bus-$$
env PHYSMEM_TEST_MARK="$mark" dbus-daemon --session --nofork --print-address=3 3>"$WORK/bus" 2>"$WORK/bus.log" &
bus=$!
await_start "$WORK/bus" "$WORK/bus.log" "the session bus"
address=$(head -n1 "$WORK/bus")
# bridge_sockets: what the box's accessibility bridge makes in the runtime
# folder for the screen reader (a socket, or a folder holding one).
bridge_sockets() {
    find "$WORK/runtime" -mindepth 1 -maxdepth 1 -name 'at-spi2-*' -printf '%f\n'
}
show_box '^21 - physmem$' "$WORK/box" env DBUS_SESSION_BUS_ADDRESS="$address" PHYSMEM_TEST_MARK="$mark" \
    XDG_RUNTIME_DIR="$WORK/runtime"
if [[ -n "$box_id" ]]; then
    DBUS_SESSION_BUS_ADDRESS=$address PHYSMEM_TEST_MARK=$mark timeout 60 /usr/bin/python3 "$here/read_accessible.py" 30 \
        >"$WORK/heard" 2>"$WORK/reader.log" || { cat "$WORK/reader.log" >&2; fail "AT-SPI: no alert on the bus"; }
    expect_bytes "what a screen reader hears" "$WORK/heard" 'alert: 21 - physmem
icon: Warning
label: Cannot open "zof" for output: Is a directory
push button: OK
'
    [[ -n "$(bridge_sockets)" ]] || fail "the box read by a screen reader: no socket of its bridge in the runtime folder"
fi
dismiss_settled
expect_eq "a session bus: status" "$box_status" 1
expect_bytes "a session bus: stderr" "$WORK/err" ""
# The box, once read and dismissed, leaves nothing in the runtime folder.
bridge_sockets >"$WORK/left"
expect_bytes "a session bus: left in the runtime folder" "$WORK/left" ""
# AT-SPI's daemons go with the bus they were started on.
kill "$bus"
wait "$bus" 2>/dev/null || true
left_running "the session bus ended" "$mark"

finish
