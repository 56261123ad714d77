# physmem.exe under Wine: the figure Wine reports in "zof", replaced on each
# run. $2 is the Wine runner.
source "$(dirname "$0")/lib.sh"
wine_run=$(realpath "$2")

mkdir "$WORK/first"
check_writes_and_replaces "$WORK/first" "$wine_run"

finish
