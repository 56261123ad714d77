#!/usr/bin/env bash
# The Windows zip, made by cpack in the build folder $2: the very physmem.exe
# that was built, its README, the changes of each release, its licence and
# the licences of the runtime linked into it; and the unpacked program runs
# under Wine ($4).
# shellcheck source=../program/lib.sh
source "$(dirname "$0")/../program/lib.sh"
build=$(realpath "$2")
version=$3
wine_run=$(realpath "$4")
license=$(dirname "$0")/../../LICENSE
news=$(dirname "$0")/../../NEWS.md

(cd "$WORK" && cpack -G ZIP --config "$build/CPackConfig.cmake" -B "$WORK/pkg" >"$WORK/cpack.log" 2>&1) ||
    { cat "$WORK/cpack.log" >&2; fail "cpack -G ZIP"; finish; }
zip=$WORK/pkg/physmem-$version-win32.zip
[[ -f "$zip" ]] || { ls "$WORK/pkg" >&2; fail "no $zip"; finish; }

expect_eq "contents" "$(unzip -Z1 "$zip" | sort | tr '\n' ' ')" \
    "LICENSE.txt NEWS.txt README.txt RUNTIME-NOTICES.txt physmem.exe "
unzip -q "$zip" -d "$WORK/unpacked"
cd "$WORK/unpacked" || exit 1
cmp physmem.exe "$PHYSMEM" || fail "the zip's physmem.exe is not the one built"

# Text for Notepad: Windows line ends throughout.
for text in README.txt LICENSE.txt NEWS.txt RUNTIME-NOTICES.txt; do
    [[ -z "$(grep -c $'[^\r]$' "$text" | grep -v '^0$')" ]] || fail "$text has lines without CR LF"
done
sed 's/$/\r/' "$license" | cmp - LICENSE.txt || fail "LICENSE.txt is not the project's LICENSE"
sed 's/$/\r/' "$news" | cmp - NEWS.txt || fail "NEWS.txt is not the project's NEWS.md"
for notice in 'GCC RUNTIME LIBRARY EXCEPTION' 'Upstream-Name: mingw-w64' 'License: ZPL-2.1'; do
    grep -qF "$notice" RUNTIME-NOTICES.txt || fail "RUNTIME-NOTICES.txt lacks '$notice'"
done

# What a Windows user needs from the README.
for line in "physmem $version for Windows" 'Windows XP SP3, Vista, 7, 8, 8.1, 10 and 11' 'x86 emulation' \
    'start /wait physmem.exe' 'echo %ERRORLEVEL%' 'Start-Process physmem.exe -Wait -PassThru' '$run.ExitCode' \
    'the shortcut'"'"'s "Start in" folder' '"Start in (optional)" folder' \
    'so zof lands beside it' 'runs from a temporary folder that Windows deletes' 'C:\Windows\SysWOW64\zof' \
    'started from a network folder' 'enters its folder with cd runs in C:\Windows, since cmd cannot make such a' \
    'longer than 258 characters, even with long paths enabled' 'version 1607 and later with long paths enabled' \
    'the files extracted' '"Unblock" or click the "Unblock" button' 'Unblock-File physmem.exe' \
    '"Digital Signatures" tab naming its publisher' 'click "More info", then "Run anyway"' \
    'Smart App Control' 'Unblock does not help' "certutil -hashfile physmem-$version-win32.zip SHA256" \
    "Get-FileHash physmem-$version-win32.zip" 'On Windows XP and Vista, which have neither' \
    'folder a drive letter until popd' 'A reader that holds on longer gets the box "32 - physmem"' \
    'the line is UTF-8, without a byte order mark' 'Get-Content -Encoding UTF8 physmem.err' \
    'On XP and Server 2003, session 0 is the console user'"'"'s' \
    'writes the warning as one line to' 'the standard error the caller gave it and ends with status 1' \
    'starts it in session 0, the services'"'"' own' \
    'Report a bug to whoever gave you this copy of physmem, with what the box' \
    'NEWS.txt              what changed in each release'; do
    grep -qF "$line" README.txt || fail "README.txt lacks '$line'"
done

need_wine "$wine_run"
mkdir "$WORK/run"
PHYSMEM="$WORK/unpacked/physmem.exe" run_in "$WORK/run" "$wine_run"
expect_eq "unpacked program: status" "$status" 0
expect_eq "unpacked program: zof" "$(cat "$WORK/run/zof" 2>/dev/null)" "$(expected_figure)"

# The README's batch file, as the zip has it, beside the unpacked program and
# started by cmd from another folder: zof lands beside it and the figure is
# printed; where zof cannot be written, it ends with status 1. Wine's cmd
# stands in for Windows's.
sed -n $'/^  @echo off\r$/,/^  popd\r$/s/^  //p' README.txt >memory.bat
[[ -s memory.bat ]] || fail "README.txt has no batch file"
batch="Z:${WORK//\//\\}\\unpacked\\memory.bat"
run_batch() {
    set +e
    (cd "$WORK/run" && "${bounded[@]}" env -u DISPLAY -u WAYLAND_DISPLAY "$wine_run" cmd /c "$batch" \
        >"$WORK/out" 2>"$WORK/err")
    status=$?
    set -e
}
run_batch
expect_eq "the README's batch file: status" "$status" 0
expect_eq "the README's batch file: output" "$(tr -d '\r' <"$WORK/out")" "$(expected_figure | tr -d ' ') bytes"
expect_eq "the README's batch file: zof beside it" "$(cat zof 2>/dev/null)" "$(expected_figure)"
rm zof
mkdir zof
run_batch
expect_eq "the README's batch file, zof a folder: status" "$status" 1
expect_eq "the README's batch file, zof a folder: its line" "$(head -n1 "$WORK/err" | tr -d '\r')" "no memory figure "

finish
