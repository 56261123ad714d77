#!/usr/bin/env bash
# tests/fresh/run.sh's part inside the fresh tree, run there as its root,
# with $clone, $release and $user (empty for root) set: the README's two
# commands, timed, as root or as the user with a display and a session bus of
# their own; for the user, then, what the tests left on that display and bus.
# The logs go to /mnt; the status says whether all went well.
# shellcheck disable=SC2154 # run.sh exports clone, release and user
set -euo pipefail
started=()
stop_started() {
    local pid
    for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${started[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap stop_started EXIT
as=()
session=(HOME=/root)
if [[ -n "$user" ]]; then
    uid=$(id -u "$user")
    runtime=/run/user/$uid
    bus=unix:path=$runtime/bus
    as=(setpriv --reuid="$user" --regid="$user" --init-groups)
    session=(HOME="/home/$user" USER="$user" LOGNAME="$user" DISPLAY=:5 DBUS_SESSION_BUS_ADDRESS="$bus"
             XDG_RUNTIME_DIR="$runtime")
    # What a desktop's login makes: the X sockets' folder and the user's runtime folder.
    mkdir -m 1777 /tmp/.X11-unix
    mkdir -p /run/user
    mkdir -m 700 "$runtime"
    chown "$user:$user" "$runtime"
    "${as[@]}" env -i Xvfb :5 -nolisten tcp -screen 0 1024x768x24 >/mnt/user-display.log 2>&1 &
    started+=($!)
    "${as[@]}" env -i dbus-daemon --session --nofork --address="$bus" >/mnt/user-bus.log 2>&1 &
    started+=($!)
    for _ in $(seq 100); do
        [[ -S /tmp/.X11-unix/X5 && -S "$runtime/bus" ]] && break
        sleep 0.1
    done
    [[ -S /tmp/.X11-unix/X5 && -S "$runtime/bus" ]] || { echo "inside.sh: the user's display or bus did not start" >&2; exit 1; }
    # Every client of the bus says Hello first: the monitor notes each.
    "${as[@]}" env -i DBUS_SESSION_BUS_ADDRESS="$bus" dbus-monitor --monitor >/mnt/user-bus-monitor.log 2>&1 &
    started+=($!)
    sleep 1
fi

timed() {  # name command: runs command in the tree, from the clone, and times it
    local name=$1 status begin=$SECONDS
    shift
    set +e
    "${as[@]}" env -i "${session[@]}" PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        TERM=dumb bash -c "cd $clone && $*" >"/mnt/$name.log" 2>&1 </dev/null
    status=$?
    set -e
    echo "$release: $name: $((SECONDS - begin)) s, status $status" | tee -a /mnt/times
    return "$status"
}
failed=0
timed run "bash scripts/run && cat zof && echo" || failed=1
timed test "bash scripts/test" || failed=1

if [[ -n "$user" ]]; then
    windows=$(env -i DISPLAY=:5 xwininfo -root -children | sed -n 's/^ *\([0-9]*\) child.*/\1/p')
    env -i DISPLAY=:5 xwininfo -root -children | sed -n '/child/,$p' >/mnt/user-windows
    hellos=$(grep -c 'member=Hello' /mnt/user-bus-monitor.log || true)
    echo "$release: left on the user's display: ${windows:-?} windows; connections to the user's bus: $hellos" |
        tee -a /mnt/times
    [[ "$windows" == 0 && "$hellos" == 0 ]] || failed=1
fi

# The files of each package apt could not install, for run.sh to tell a tool
# that came with one of them from one that should have been there.
unavailable=$(sed -n 's/^physmem: these packages could not be installed.*: //p' /mnt/test.log | tail -n1)
mkdir -p /tmp/unavailable
for package in $unavailable; do
    (cd /tmp/unavailable && apt-get download -q "$package" >/dev/null 2>&1 &&
        dpkg-deb -c ./*.deb | awk -v package="$package" '{ print package, substr($6, 2) }'
        rm -f ./*.deb) || true
done >/mnt/unavailable-files
exit "$failed"
