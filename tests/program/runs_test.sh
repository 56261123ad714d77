#!/usr/bin/env bash
# A successful run: the figure in "zof" of the working directory, nothing else.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

figure=$(expected_figure)

mkdir "$WORK/first"
check_writes_and_replaces "$WORK/first"

# Started elsewhere, the file lands in the working directory, not beside the
# program.
mkdir "$WORK/elsewhere" "$WORK/bin"
cp "$PHYSMEM" "$WORK/bin/physmem"
PHYSMEM="$WORK/bin/physmem" run_in "$WORK/elsewhere"
expect_eq "other directory status" "$status" 0
expect_eq "other directory file" "$(cat "$WORK/elsewhere/zof" 2>/dev/null)" "$figure"
[[ ! -e "$WORK/bin/zof" ]] || fail "zof was written beside the program"

# A created zof has mode 0666 less the umask, as a shell redirection gives it.
for case in "022 -rw-r--r--" "077 -rw-------" "000 -rw-rw-rw-" "027 -rw-r-----"; do
    read -r mask mode <<<"$case"
    mkdir "$WORK/umask$mask"
    run_in "$WORK/umask$mask" sh -c "umask $mask && exec \"\$0\""
    expect_eq "umask $mask: status" "$status" 0
    expect_eq "umask $mask: mode" "$(stat -c %A "$WORK/umask$mask/zof")" "$mode"
done

# A FIFO named zof is opened as a redirection opens it: the program waits for
# its reader, which gets the figure.
mkdir "$WORK/fifo"
mkfifo "$WORK/fifo/zof"
(cd "$WORK/fifo" && exec "${bounded[@]}" env -u DISPLAY -u WAYLAND_DISPLAY "$PHYSMEM") &
writer=$!
expect_eq "FIFO: what the reader gets" "$(timeout 60 cat "$WORK/fifo/zof")" "$figure"
set +e
wait "$writer"
expect_eq "FIFO: status" "$?" 0
set -e

# Started with every standard descriptor closed, it still writes the figure.
mkdir "$WORK/closed"
set +e
(cd "$WORK/closed" && exec "${bounded[@]}" env -u DISPLAY -u WAYLAND_DISPLAY "$PHYSMEM" <&- >&- 2>&-)
expect_eq "standard descriptors closed: status" "$?" 0
set -e
expect_bytes "standard descriptors closed: zof" "$WORK/closed/zof" "$figure"
# The same where no /dev/null can fill them (a chroot or a container with an
# empty /dev, made here by a tmpfs over /dev in a mount namespace): the
# program goes on with them closed. A builder's preloaded library (faketime's)
# would not run without /dev.
if ! command -v mount >/dev/null; then
    skip "no /dev/null" "mount is not installed"
elif "${own_mounts[@]}" true 2>/dev/null; then
    mkdir "$WORK/no-null"
    set +e
    (cd "$WORK/no-null" && exec "${bounded[@]}" env -u DISPLAY -u WAYLAND_DISPLAY -u LD_PRELOAD \
        "${own_mounts[@]}" sh -c 'mount -t tmpfs tmpfs /dev && exec "$0" <&- >&- 2>&-' "$PHYSMEM")
    expect_eq "no /dev/null, standard descriptors closed: status" "$?" 0
    set -e
    expect_bytes "no /dev/null, standard descriptors closed: zof" "$WORK/no-null/zof" "$figure"
else
    skip "no /dev/null" "no mount namespace can be made here"
fi

# Even with a display at hand, a run that shows no box loads no GUI library.
mkdir "$WORK/libs"
(cd "$WORK/libs" && "${bounded[@]}" env DISPLAY=:99 LD_DEBUG=libs "$PHYSMEM" 2>"$WORK/libs.log")
expect_no_gui_library "a successful run with a display named" "$WORK/libs.log"

finish
