#!/usr/bin/env bash
# physmem.exe under Wine while another program reads zof, as a script's
# `type zof`, .NET's File.ReadAllText or an editor does while the next run
# writes it. A reader that lets no writer in and lets go within about a second
# is waited out: status 0 and zof right. One that holds on is reported, after
# some 1.5 s of waiting, as any other failure: here, with no display, the
# warning box asked for and the fatal report, status 2. A reader that lets
# writers in is no obstacle at all. And runs one after another beside a
# reader loop all write zof. $2 is the Wine runner, $3 the helper that holds
# a file (hold_file_win.cpp).
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
# shellcheck source=wine_trace.sh
source "$(dirname "$0")/wine_trace.sh"
wine_run=$(realpath "$2")
need_wine "$wine_run"
holder=$(realpath "$3")
windows_path() { local path=${1//\//\\}; echo "Z:$path"; }
figure=$(expected_figure)
older='an older content, longer than any figure'

"$wine_run" wineboot >/dev/null 2>&1 || fail "the Wine prefix could not be made"

# held SHARING MILLISECONDS: physmem in a folder of its own, its zof held
# meanwhile; sets said (the holder's report, less the time) and took (the
# milliseconds the run took). Wine's trace of the boxes asked for is in
# $WORK/err.
held() {
    local report
    rm -rf "$WORK/held"
    mkdir "$WORK/held"
    printf '%s' "$older" >"$WORK/held/zof"
    report=$(cd "$WORK/held" && env -u DISPLAY WINE_RELAY=user32.MessageBoxW "${bounded[@]}" "$wine_run" \
        "$holder" zof "$2" "$1" "$(windows_path "$PHYSMEM")" 2>"$WORK/err" | tr -d '\r') ||
        fail "$1 for $2 ms: the holder failed: $report"
    said=$(sed -E 's/ after [0-9]+ ms$//' <<<"$report")
    took=$(grep -o '[0-9]* ms$' <<<"$report" | grep -o '[0-9]*' || echo 0)
    echo "zof held ($1) for $2 ms: the run took $took ms" >&2
}
boxes() { message_box_calls | grep '^Call' || true; }

# A reader that lets go soon: waited out.
for hold in 300 1000; do
    held read "$hold"
    expect_eq "held for $hold ms: status" "$said" "status 0"
    expect_bytes "held for $hold ms: zof" "$WORK/held/zof" "$figure"
    expect_eq "held for $hold ms: boxes" "$(boxes)" ""
done

# A reader that holds on: reported, once the waiting is over and while the
# reader still holds it.
held read 8000
expect_eq "held for 8 s: status" "$said" "status 2"
expect_bytes "held for 8 s: zof" "$WORK/held/zof" "$older"
expect_eq "held for 8 s: the warning, then the fatal report" "$(boxes)" \
    'Call user32.MessageBoxW(00000000,L"Cannot open "zof" for output: Sharing violation.",L"32 - physmem",00000030)
Call user32.MessageBoxW(00000000,L"fatal error 1400 - physmem: Cannot show a message: Invalid window handle.",L"physmem",00000010)'
((took >= 1500 && took < 8000)) || fail "held for 8 s: the run took $took ms, not 1.5 s to 8 s"

# A reader that lets writers in: no wait at all.
held read-write 8000
expect_eq "shared with writers: status" "$said" "status 0"
expect_bytes "shared with writers: zof" "$WORK/held/zof" "$figure"
((took < 8000)) || fail "shared with writers: the run took $took ms, as long as the reader held zof"

# Runs one after another beside a `type zof` loop.
runs=20
mkdir "$WORK/loop"
printf '%s' "$figure" >"$WORK/loop/zof"
(cd "$WORK/loop" && exec "${bounded[@]}" "$wine_run" "$holder" zof stop loop >"$WORK/reads" 2>/dev/null) &
reader=$!
statuses=""
for ((run = 1; run <= runs; run++)); do
    run_in "$WORK/loop" "$wine_run"
    statuses+="$status "
done
touch "$WORK/loop/stop"
wait "$reader" || fail "the reader loop failed: $(cat "$WORK/reads")"
echo "beside the reader loop: $(tr -d '\r' <"$WORK/reads")" >&2
expect_eq "beside a reader loop: statuses" "$statuses" "$(printf '0 %.0s' $(seq "$runs"))"
expect_bytes "beside a reader loop: zof" "$WORK/loop/zof" "$figure"

finish
