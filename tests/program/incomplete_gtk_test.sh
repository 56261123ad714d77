#!/usr/bin/env bash
# A GTK that cannot serve the box: each folder of $2 holds a libgtk-3.so.0
# that lacks one call the program binds, or is no library at all. With a
# display named, the program still gives its one line on standard error and
# status 1, as where no display is named.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
variants=$(realpath "$2")

mkdir -p "$WORK/directory/zof"
found=0
for gtk in "$variants"/*/; do
    gtk=${gtk%/}
    found=$((found + 1))
    what=${gtk##*/}
    rm -f "$WORK"/libs.*
    run_in "$WORK/directory" "${death_watch[@]}" env LD_LIBRARY_PATH="$gtk" LD_DEBUG=libs LD_DEBUG_OUTPUT="$WORK/libs" \
        DISPLAY=:9999
    expect_no_signal_death "$what"
    expect_eq "$what: status" "$status" 1
    expect_bytes "$what: stdout" "$WORK/out" ""
    expect_bytes "$what: stderr" "$WORK/err" $'21 - physmem: Cannot open "zof" for output: Is a directory\n'
    # The case is only made if it was this GTK that the program tried.
    grep -qF "trying file=$gtk/libgtk-3.so.0" "$WORK"/libs.* || fail "$what: the GTK in $gtk was not tried"
done
((found > 1)) || fail "no GTK variants in $variants"

finish
