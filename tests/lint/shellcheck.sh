#!/usr/bin/env bash
# Runs shellcheck at warning level over every shell file of the source tree:
# each file named *.sh, and each other file whose first line starts a shell.
# The files are found here, so a new one is checked without being listed.
# Build trees and git's own folder are left out.
set -euo pipefail
# Status 77: skipped, as ctest counts it.
command -v shellcheck >/dev/null || { echo "skipped: the lint (shellcheck is not installed)"; exit 77; }
cd "$(dirname "$0")/../.."
files=()
while IFS= read -r -d '' file; do
    if [[ "$file" == *.sh ]] || head -n 1 "$file" | grep -Eq '^#!.*\b(ba|da|k)?sh\b'; then
        files+=("$file")
    fi
done < <(find . \( -name .git -o -path ./build -o -name 'obj-*' -o -path ./debian/.debhelper -o -path ./debian/tmp \
    -o -path ./debian/physmem -o -exec test -e '{}/CMakeCache.txt' \; \) -prune -o -type f -print0 | sort -z)
((${#files[@]} > 0)) || { echo "FAIL: no shell file found" >&2; exit 1; }
# In a git checkout, the search must find at least every tracked *.sh file.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    missed=$(comm -23 <(git ls-files '*.sh' | sed 's|^|./|' | sort) <(printf '%s\n' "${files[@]}" | sort))
    [[ -z "$missed" ]] || { echo "FAIL: the search missed: $missed" >&2; exit 1; }
fi
shellcheck -S warning "${files[@]}" || { echo "FAIL: shellcheck has findings" >&2; exit 1; }
echo "shellcheck: no findings in ${#files[@]} files"
