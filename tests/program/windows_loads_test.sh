#!/usr/bin/env bash
# What the Windows loader reads of physmem.exe before any of its code runs:
# the header's system versions and the import table. XP's loader refuses a
# program whose header asks for a newer system or that imports one function
# it lacks, with a box of its own and none of the program's statuses.
# $2 is the list of imports with the first Windows version of each, $3 the
# major version of the GCC that linked the program.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
list=$2
gcc_major=$3

TZ=UTC i686-w64-mingw32-objdump -p "$PHYSMEM" >"$WORK/headers"
field() { awk -v name="$1" '$1 == name { print $2; exit }' "$WORK/headers"; }

expect_eq "MajorOSystemVersion" "$(field MajorOSystemVersion)" 5
expect_eq "MinorOSystemVersion" "$(field MinorOSystemVersion)" 1
expect_eq "MajorSubsystemVersion" "$(field MajorSubsystemVersion)" 5
expect_eq "MinorSubsystemVersion" "$(field MinorSubsystemVersion)" 1
expect_eq "Subsystem (GUI)" "$(field Subsystem)" 00000002
expect_eq "link time stamp" "$(grep -m1 '^Time/Date' "$WORK/headers" | cut -f3-)" "Thu Jan  1 00:00:00 1970"
# DllCharacteristics: ASLR (DYNAMIC_BASE, 0x40), DEP (NX_COMPAT, 0x100), no
# SEH handlers (NO_SEH, 0x400: nothing for SafeSEH to list) and no Remote
# Desktop compatibility layer (TERMINAL_SERVER_AWARE, 0x8000), and no other.
expect_eq "DllCharacteristics" "$(field DllCharacteristics)" 00008540
expect_eq "DllCharacteristics as objdump names them" \
    "$(sed -n '/^DllCharacteristics/,/^[A-Z]/{/^\t/p}' "$WORK/headers" | tr -d '\t' | tr '\n' ' ')" \
    "DYNAMIC_BASE NX_COMPAT NO_SEH TERMINAL_SERVICE_AWARE "
# NO_SEH is true only while no code of the program links a frame into the
# SEH chain at %fs:0 (its C++ exceptions unwind by DWARF tables): Windows
# would end the process rather than call a handler in a NO_SEH image.
seh=$(i686-w64-mingw32-objdump -d "$PHYSMEM" | grep -cE '%fs:0x0($|[^0-9a-fx])' || true)
expect_eq "instructions that use the SEH chain at %fs:0" "$seh" 0
# Not large-address aware: Windows then stops the memory figure below 2^31.
! grep -qi 'large address aware' "$WORK/headers" || fail "the program is large-address aware"

# "DLL function" for every import by name, read from the import table itself;
# an import by ordinal shows as "DLL #N" and is never in the list.
imports=$(dirname "$0")/../../cmake/windows_imports.py
python3 "$imports" "$PHYSMEM" | LC_ALL=C sort >"$WORK/imported"
[[ -s "$WORK/imported" ]] || fail "no imports read from the import table"
# What this GCC's program imports: the entries for its runtime and older.
grep -v '^#' "$list" | awk -v gcc="$gcc_major" '
    function version(word) { sub(/.*-/, "", word); return word + 0 }
    NF && ($4 == "" || ($4 ~ /^since-GCC-/ && gcc >= version($4)) || ($4 ~ /^until-GCC-/ && gcc <= version($4))) {
        print $1, $2 }' | LC_ALL=C sort >"$WORK/listed"

while read -r dll function; do
    version=$(awk -v d="$dll" -v f="$function" '$1 == d && $2 == f { print $3 }' "$list")
    case $version in
        2000 | XP | XP-SP1 | XP-SP2 | XP-SP3) ;;
        "") fail "$dll $function is imported but not in $(basename "$list")" ;;
        *) fail "$dll $function needs Windows $version, newer than XP SP3" ;;
    esac
done <"$WORK/imported"
LC_ALL=C comm -13 "$WORK/imported" "$WORK/listed" | while read -r entry; do
    echo "FAIL: $entry is listed but no longer imported" >&2
    echo x >>"$WORK/stale"
done
[[ ! -s "$WORK/stale" ]] || fail "$(wc -l <"$WORK/stale") stale entries in $(basename "$list")"

# The check every link runs: an import the list lacks, or one it gives a
# Windows newer than XP SP3, fails it, and the executable is removed.
check_list() {  # what sed-script expected-message
    cp "$PHYSMEM" "$WORK/checked.exe"
    sed "$2" "$list" >"$WORK/list"
    set +e
    python3 "$imports" "$WORK/checked.exe" "$WORK/list" >"$WORK/check.out" 2>"$WORK/check.err"
    local status=$?
    set -e
    expect_eq "$1: status" "$status" 1
    expect_bytes "$1: stdout" "$WORK/check.out" ""
    expect_bytes "$1: stderr" "$WORK/check.err" "$3
checked.exe: Windows XP would not load it; removed
"
    [[ ! -e "$WORK/checked.exe" ]] || fail "$1: the executable was kept"
}
check_list "an import not listed" '/^KERNEL32.dll WriteFile /d' \
    "checked.exe: KERNEL32.dll WriteFile is imported but not in the list of allowed imports"
check_list "an import of Vista's" 's/^KERNEL32.dll Sleep XP$/KERNEL32.dll Sleep Vista/' \
    "checked.exe: KERNEL32.dll Sleep needs Windows Vista, newer than XP SP3"
cp "$PHYSMEM" "$WORK/checked.exe"
python3 "$imports" "$WORK/checked.exe" "$list" >"$WORK/check.out" 2>&1 || fail "the list as it is: $(cat "$WORK/check.out")"
expect_bytes "the list as it is: output" "$WORK/check.out" ""

finish
