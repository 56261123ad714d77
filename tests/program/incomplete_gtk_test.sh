#!/usr/bin/env bash
# A GTK that lacks a call the box needs ($2, a folder holding such a
# libgtk-3.so.0): with a display named, the program still gives its one line
# on standard error and status 1, as where no display is named.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
incomplete_gtk=$(realpath "$2")

mkdir -p "$WORK/directory/zof"
run_in "$WORK/directory" env LD_LIBRARY_PATH="$incomplete_gtk" LD_DEBUG=libs LD_DEBUG_OUTPUT="$WORK/libs" \
    DISPLAY=:9999
expect_eq "status" "$status" 1
expect_bytes "stdout" "$WORK/out" ""
expect_bytes "stderr" "$WORK/err" $'21 - physmem: Cannot open "zof" for output: Is a directory\n'
# The case is only made if it was this GTK that the program opened.
grep -qF "calling init: $incomplete_gtk/libgtk-3.so.0" "$WORK"/libs.* ||
    fail "the incomplete GTK in $incomplete_gtk was not loaded"

finish
