#!/usr/bin/env bash
# Where the box never comes up, the program does not wait for ever: a display
# that accepts the connection and never answers (a stopped X server, an
# ssh -X whose client died), a stalled Wayland socket beside a working X
# display, a GTK that loops for want of memory, every write answering EINTR,
# a FIFO as the image loaders' list, a start slow at every step. A step of
# the box's start that takes 20 seconds, or a start not done in 30, ends the
# box's process, and the line comes then, status 1 (2 for the fatal report);
# a box's process that ends before its box came up, even with status 0,
# showed nothing, and the line comes at once. Once the box is up, the user's
# time is their own: it stays up well past those bounds. The cases run side
# by side; each one's time is printed, and held to its bound (with
# PHYSMEM_TIMEOUT_FACTOR's allowance where the machine is emulated). $2 is
# the sandbox that refuses the memory query, $3 the one that refuses a call,
# $4 a GTK module that ends the process with status 0, $5 one that slows the
# start.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
# shellcheck source=xvfb.sh
source "$(dirname "$0")/xvfb.sh"
deny_sysinfo=$(realpath "$2")
refuse_call=$(realpath "$3")
exiting_module=$(realpath "$4")
slow_start=$(realpath "$5")
need_tools socat
mkdir -p "$WORK/box/zof" "$WORK/sandbox"
# The lines, each ending in a line feed on standard error.
line='21 - physmem: Cannot open "zof" for output: Is a directory'
fatal_line='physmem: fatal error 1 - physmem: Cannot read the physical memory size: Operation not permitted'

# listen_stalled ADDRESS: a socat that takes one connection on ADDRESS and
# never answers it (what the client sends goes to /dev/null); it ends when
# the client goes.
listen_stalled() {
    socat -u "$1" OPEN:/dev/null 2>>"$WORK/socat.log" &
    started_pids+=($!)
}

# stalled_x_display: a display on TCP, at the first free port from 6100 on
# (socat stops at once where the port is taken), that never answers; sets
# stalled_x to its name.
stalled_x=""
stalled_x_display() {
    local number
    for number in $(seq "${next_number:-100}" 199); do
        next_number=$((number + 1))
        listen_stalled "TCP-LISTEN:$((6000 + number)),bind=127.0.0.1"
        sleep 0.2
        if kill -0 "${started_pids[-1]}" 2>/dev/null; then
            stalled_x=127.0.0.1:$number
            return
        fi
    done
    cat "$WORK/socat.log" >&2
    echo "FAIL: no free port for a stalled display" >&2
    exit 1
}
stalled_x_display
stalled=$stalled_x
stalled_x_display
stalled_fatal=$stalled_x
runtime=$WORK/runtime
mkdir -m 700 "$runtime"
listen_stalled "UNIX-LISTEN:$runtime/stalled"
listen_stalled "UNIX-LISTEN:$runtime/stalled-fatal"
mkfifo "$WORK/loaders"

# name | folder | line | status | bound (step: 20 s, start: 30 s, none: ends
# before either, within: at once or at the step's bound) | prefix
cases=(
    "a display that never answers|box|$line|1|step|env DISPLAY=$stalled"
    "a Wayland socket that never answers, X11 working|box|$line|1|step|env XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=stalled DISPLAY=$DISPLAY"
    # Debian 12's GTK fails at once; unstable's does not, and the bound
    # stops it (20.3 s, measured).
    "GTK short of memory|box|$line|1|within|env DISPLAY=$DISPLAY prlimit --data=12582912"
    "a FIFO as the image loaders' list|box|$line|1|step|env DISPLAY=$DISPLAY GDK_PIXBUF_MODULE_FILE=$WORK/loaders"
    "the box's process ending with status 0 before the box|box|$line|1|none|env DISPLAY=$DISPLAY GTK_MODULES=$exiting_module"
    "a start of 15 s, then 18 s more before the box|box|$line|1|start|env DISPLAY=$DISPLAY GTK_MODULES=$slow_start SLOW_BOX_START=15,18"
    "the fatal report, a display that never answers|sandbox|$fatal_line|2|step|env DISPLAY=$stalled_fatal $deny_sysinfo"
    "the fatal report, a Wayland socket that never answers|sandbox|$fatal_line|2|step|env XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=stalled-fatal $deny_sysinfo"
)
# Every write answering EINTR: not even the line gets out, and the fatal
# report's status says so.
if [[ -z "${PHYSMEM_EMULATOR:-}" ]]; then
    cases+=("every write answering EINTR|box||2|step|env DISPLAY=$DISPLAY $refuse_call write 4 any")
else
    skip "every write answering EINTR" "$PHYSMEM_EMULATOR refuses seccomp filters"
fi

case_pids=()
for i in "${!cases[@]}"; do
    IFS='|' read -r _ folder _ _ _ prefix <<<"${cases[i]}"
    read -r -a prefix <<<"$prefix"
    (
        cd "$WORK/$folder"
        start=$(date +%s%N)
        set +e
        "${bounded[@]}" env --default-signal=PIPE,XFSZ -u LD_PRELOAD "${prefix[@]}" "$PHYSMEM" \
            >"$WORK/case$i.out" 2>"$WORK/case$i.err"
        echo $? >"$WORK/case$i.status"
        echo $((($(date +%s%N) - start) / 1000000)) >"$WORK/case$i.ms"
    ) &
    case_pids+=($!)
done

# Meanwhile a box that comes up stays up past that bound, until the user
# dismisses it.
show_box '^21 - physmem$' "$WORK/box"
if [[ -n "$box_id" ]]; then
    sleep 30
    kill -0 "$box_pid" 2>/dev/null || fail "a box that came up: the program ended on its own"
    press_on_box "$box_id" Return
fi
await_exit Return
expect_eq "a box that came up, dismissed after 30 s: status" "$box_status" 1
expect_bytes "a box that came up, dismissed after 30 s: stderr" "$WORK/err" ""

for pid in "${case_pids[@]}"; do wait "$pid"; done
# The program's bound runs from its box's start, a few milliseconds after
# its own; the line comes within moments of it.
allowance=$((2500 * ${PHYSMEM_TIMEOUT_FACTOR:-1}))
declare -A bound_ms=([step]=20000 [start]=30000 [none]=0)
for i in "${!cases[@]}"; do
    IFS='|' read -r name _ expected status bound _ <<<"${cases[i]}"
    ms=$(cat "$WORK/case$i.ms")
    echo "$name: the program ended after $ms ms"
    expect_eq "$name: status" "$(cat "$WORK/case$i.status")" "$status"
    expect_bytes "$name: stdout" "$WORK/case$i.out" ""
    expect_bytes "$name: stderr" "$WORK/case$i.err" "${expected:+$expected$'\n'}"
    if [[ "$bound" == none ]]; then
        ((ms < 20000)) || fail "$name: it ended after $ms ms, not on its own before the bound of 20000 ms"
    elif [[ "$bound" == within ]]; then
        ((ms <= 20000 + allowance)) || fail "$name: it ended after $ms ms, not within the bound of 20000 ms"
    else
        ((ms >= bound_ms[$bound] && ms <= bound_ms[$bound] + allowance)) ||
            fail "$name: it ended after $ms ms, not within $allowance ms after its bound of ${bound_ms[$bound]} ms"
    fi
done
[[ -z "$(find "$WORK/box" "$WORK/sandbox" -maxdepth 1 -name 'core*')" ]] || fail "a core file was left"

finish
