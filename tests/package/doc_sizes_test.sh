#!/usr/bin/env bash
# Every size the documentation of the sources in $2 (README.md,
# CONTRIBUTING.md, docs/*.md) quotes as "size N bytes" is what the build
# gives: the build is reproducible, so a quoted size is exact or stale. A
# sentence or table row that names physmem.exe quotes the Windows build
# ($1 then is physmem.exe, and one such size must be quoted); one that names
# build/native/physmem and a Debian architecture quotes the Linux build, and
# is checked where $1 is built for that architecture. Each Debian release's
# compilers give other sizes: a size is that of the release its statement
# names (Debian 12, Debian 13, unstable) or, naming none, of the one the
# document's dated line of measurement names ("2026-12-18, Debian 12 on
# amd64"), and is checked on that release only; on another the test says
# that it skipped them.
# shellcheck source=../program/lib.sh
source "$(dirname "$0")/../program/lib.sh"
source_dir=$(realpath "$2")
docs=("$source_dir/README.md" "$source_dir/CONTRIBUTING.md" "$source_dir"/docs/*.md)

if [[ "$PHYSMEM" == *.exe ]]; then
    built=windows
else
    machine=$(readelf -h "$PHYSMEM" | sed -n 's/^ *Machine: *//p')
    case $machine in
        *X86-64) built=amd64 ;;
        *80386) built=i386 ;;
        AArch64) built=arm64 ;;
        *) built="an architecture no document names ($machine)" ;;
    esac
fi
size=$(stat -c %s "$PHYSMEM")
# This machine's release, as the documents name it: Debian 12, Debian 13, and
# unstable (whose os-release has no version).
release=unstable
version_id=$(. /etc/os-release && echo "${VERSION_ID:-}")
[[ -z "$version_id" ]] || release="Debian $version_id"
releases='Debian [0-9]+|unstable'

# One statement per line: a paragraph's lines joined, each table row alone.
statements() {
    awk '/^\|/ { if (s != "") print s; s = ""; print; next }
         /^[[:space:]]*$/ { if (s != "") print s; s = ""; next }
         { s = (s == "" ? $0 : s " " $0) }
         END { if (s != "") print s }' "$1"
}

checked=0
elsewhere=()
for doc in "${docs[@]}"; do
    where=${doc#"$source_dir"/}
    measured=$(statements "$doc" | grep -m1 -oE "^[0-9]{4}-[0-9]{2}-[0-9]{2}, ($releases)" | cut -d' ' -f2-) || true
    while IFS= read -r statement; do
        [[ "$statement" =~ size\ [0-9]+\ bytes ]] || continue
        quoted_for=$measured
        [[ ! "$statement" =~ ($releases) ]] || quoted_for=${BASH_REMATCH[1]}
        [[ -n "$quoted_for" ]] || { fail "$where: a size of no Debian release: [$statement]"; continue; }
        if [[ "$statement" == *physmem.exe* && "$statement" == *build/native/physmem* ]]; then
            fail "$where: a size that names two programs: [$statement]"
            continue
        elif [[ "$statement" == *physmem.exe* ]]; then
            for_build=windows
        elif [[ "$statement" =~ build/native/physmem.*(amd64|i386|arm64) ]]; then
            for_build=${BASH_REMATCH[1]}
        else
            fail "$where: a size of no program the test knows, or with no architecture: [$statement]"
            continue
        fi
        [[ "$for_build" == "$built" ]] || continue
        [[ "$quoted_for" == "$release" ]] || { elsewhere+=("$quoted_for"); continue; }
        rest=$statement
        while [[ "$rest" =~ size\ ([0-9]+)\ bytes(.*) ]]; do
            expect_eq "$where: the size quoted for $(basename "$PHYSMEM") ($built)" "${BASH_REMATCH[1]}" "$size"
            rest=${BASH_REMATCH[2]}
            checked=$((checked + 1))
        done
    done < <(statements "$doc")
done

if ((checked == 0 && ${#elsewhere[@]} > 0)); then
    skip "the sizes quoted" "they are the builds' of $(printf '%s\n' "${elsewhere[@]}" | sort -u | paste -sd,), this is $release"
elif ((checked == 0)); then
    [[ "$built" != windows ]] || fail "no document quotes the size of physmem.exe"
    echo "no document quotes a size for the $built build: nothing to compare"
fi
finish
