#!/usr/bin/env bash
# Runs of physmem.exe at the same time in one folder under Wine, as two
# scripts, or one started twice, run it: every one ends with status 0, with
# no box and nothing on standard error, and zof holds the figure alone.
# $2 is the Wine runner.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
wine_run=$(realpath "$2")
need_wine "$wine_run"
runs=30
figure=$(expected_figure)

# The prefix and its server first, so that the runs meet in the program, not
# in Wine's start-up.
"$wine_run" wineboot >/dev/null 2>&1 || fail "the Wine prefix could not be made"

# together DIR: $runs runs in DIR at once; prints each one's status, in order.
together() {
    local dir=$1 run pids=()
    for ((run = 1; run <= runs; run++)); do
        (cd "$dir" && exec "${bounded[@]}" "$wine_run" "$PHYSMEM" >"$WORK/out.$run" 2>"$WORK/err.$run") &
        pids+=($!)
    done
    for run in "${!pids[@]}"; do
        set +e
        wait "${pids[$run]}"
        echo "$?"
        set -e
    done
}

expect_all_succeeded() {  # what statuses
    local statuses=$2 run
    expect_eq "$1: statuses" "$(sort "$statuses" | uniq -c | sed 's/^ *//')" "$runs 0"
    for ((run = 1; run <= runs; run++)); do
        expect_bytes "$1: run $run's stdout" "$WORK/out.$run" ""
        expect_bytes "$1: run $run's stderr" "$WORK/err.$run" ""
    done
}

mkdir "$WORK/fresh"
together "$WORK/fresh" >"$WORK/statuses"
expect_all_succeeded "into a folder without zof" "$WORK/statuses"
expect_bytes "into a folder without zof: zof" "$WORK/fresh/zof" "$figure"

mkdir "$WORK/older"
printf 'an older content, longer than any figure\n' >"$WORK/older/zof"
together "$WORK/older" >"$WORK/statuses"
expect_all_succeeded "over a longer zof" "$WORK/statuses"
expect_bytes "over a longer zof: zof" "$WORK/older/zof" "$figure"

finish
