#!/usr/bin/env bash
# lint.clang-tidy can fail: the same script over a probe with one finding
# must fail, and for that finding. $1 and $2 as for clang_tidy.sh.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
status=0
output=$(bash "$here/clang_tidy.sh" "$1" "$2" "$here/tidy_probe.cpp" 2>&1) || status=$?
if ((status == 0)); then
    echo "FAIL: clang-tidy passed a source with a finding:" >&2
    echo "$output" >&2
    exit 1
fi
# The lint itself skipped (no clang-tidy): so is this.
((status != 77)) || { echo "$output"; exit 77; }
grep -q 'modernize-use-nullptr' <<<"$output" || { echo "FAIL: the probe failed for another reason:" >&2; echo "$output" >&2; exit 1; }
echo "a finding fails the lint"
