# physmem.exe under Wine: the figure Wine reports in "zof", replaced on each
# run. $2 is the Wine runner.
source "$(dirname "$0")/lib.sh"
wine_run=$(realpath "$2")

figure=$(expected_figure)
mkdir "$WORK/first"
run_in "$WORK/first" "$wine_run"
expect_eq "status" "$status" 0
expect_eq "stdout and stderr" "$out$err" ""
expect_eq "file" "$(od -An -c "$WORK/first/zof" | tr -s ' ')" "$(printf '%s' "$figure" | od -An -c | tr -s ' ')"

printf 'an older content, longer than any figure\n' >"$WORK/first/zof"
run_in "$WORK/first" "$wine_run"
expect_eq "second run status" "$status" 0
expect_eq "second run replaces the file" "$(cat "$WORK/first/zof")" "$figure"

finish
