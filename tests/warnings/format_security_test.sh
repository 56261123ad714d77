#!/usr/bin/env bash
# The project's own warnings refuse a text passed as a printf format, in every
# build and not only under Debian's flags: building the target format_probe of
# the build folder $1 must fail, and for that reason.
set -euo pipefail
build=$1
if output=$(cmake --build "$build" --target format_probe 2>&1); then
    echo "FAIL: a text passed as the format compiled cleanly" >&2
    exit 1
fi
grep -q 'format-security' <<<"$output" || { echo "FAIL: the probe failed for another reason:" >&2; echo "$output" >&2; exit 1; }
echo "a text passed as the format is refused"
