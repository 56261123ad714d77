#!/usr/bin/env bash
# The program's sources read GetLastError() only as a statement of its own,
# into a variable or as a return value, before anything else is called: the
# calls that build a report's text (the string table's resource look-ups,
# for one) set the last error themselves, and the arguments of one call are
# evaluated in no fixed order. $1 is the source tree.
set -euo pipefail
src=$1
allowed=' *((const )?[A-Za-z_:]+ [a-z][A-Za-z]* = |([a-z]+ [A-Za-z]+\(\) \{ )?return )(static_cast<[a-z]+>\()?GetLastError\(\)\)?;( \})?$'
found=$(cd "$src" && grep -n 'GetLastError' host/*/*.cpp memory/*.cpp valuefile/*.cpp startup/*.cpp || true)
[[ -n "$found" ]] || { echo "FAIL: no GetLastError() found in $src: wrong source tree?" >&2; exit 1; }
bad=$(grep -vE "^[^:]+:[0-9]+:$allowed" <<<"$found" || true)
if [[ -n "$bad" ]]; then
    echo "FAIL: GetLastError() read inside a larger expression:" >&2
    echo "$bad" >&2
    exit 1
fi
echo "all checks passed"
