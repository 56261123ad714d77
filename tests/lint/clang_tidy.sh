#!/usr/bin/env bash
# Runs clang-tidy, with the checks of .clang-tidy, over the given sources of
# the build in $1 (whose compile_commands.json gives the flags), compiled by
# the compiler $2; any finding fails. The compiler tells clang-tidy its
# target and its own headers, so a cross build is checked as it is compiled.
set -euo pipefail
build=$1 compiler=$2
shift 2
# Status 77: skipped, as ctest counts it.
command -v clang-tidy >/dev/null || { echo "skipped: the lint (clang-tidy is not installed)"; exit 77; }
cd "$(dirname "$0")/../.."
# clang-tidy reports on a header only where the filter matches its absolute
# path: every header of the program's own folders must match, and no header
# of the system.
filter=$(clang-tidy --dump-config "$1" 2>/dev/null | sed -n "s/^HeaderFilterRegex: *'\(.*\)'$/\1/p")
while IFS= read -r header; do
    grep -Eq -- "$filter" <<<"$header" || { echo "FAIL: the header filter [$filter] misses $header" >&2; exit 1; }
done < <(find "$PWD/host" "$PWD/memory" "$PWD/valuefile" "$PWD/startup" -name '*.h')
! grep -Eq -- "$filter" <<<"/usr/include/stdio.h" || { echo "FAIL: the header filter matches system headers" >&2; exit 1; }
arguments=("--extra-arg=--target=$("$compiler" -dumpmachine)")
# GCC's own folder of built-in headers (the intrinsics) is left out: they are
# written for GCC's built-in functions, which clang 20 and later no longer
# all know (GCC 16's mmintrin.h), and clang brings its own.
while read -r directory; do
    [[ "$directory" =~ /lib/gcc/[^/]+/[^/]+/include$ ]] && continue
    arguments+=("--extra-arg=-isystem$directory")
done < <("$compiler" -xc++ -E -v - </dev/null 2>&1 | sed -n '/^#include <\.\.\.>/,/^End of search list/{s/^ //p}')
set +e
findings=$(printf '%s\n' "$@" | xargs -P "$(nproc)" -n 1 clang-tidy -p "$build" --quiet "${arguments[@]}" 2>&1)
status=$?
set -e
grep -v '^[0-9]* warnings\( and [0-9]* errors\)\? generated\.$' <<<"$findings" || true
((status == 0)) || { echo "FAIL: clang-tidy has findings" >&2; exit 1; }
echo "clang-tidy: no findings in $# files"
