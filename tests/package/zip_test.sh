# The Windows zip, made by cpack in the build folder $2: physmem.exe and its
# README, and the unpacked program runs under Wine ($4).
source "$(dirname "$0")/../program/lib.sh"
build=$(realpath "$2")
version=$3
wine_run=$(realpath "$4")

(cd "$WORK" && cpack -G ZIP --config "$build/CPackConfig.cmake" -B "$WORK/pkg" >"$WORK/cpack.log" 2>&1) ||
    { cat "$WORK/cpack.log" >&2; fail "cpack -G ZIP"; finish; }
zip=$WORK/pkg/physmem-$version-win32.zip
[[ -f "$zip" ]] || { ls "$WORK/pkg" >&2; fail "no $zip"; finish; }

expect_eq "contents" "$(unzip -Z1 "$zip" | sort | tr '\n' ' ')" "README.txt physmem.exe "
unzip -q "$zip" -d "$WORK/unpacked"
grep -q "physmem $version for Windows" "$WORK/unpacked/README.txt" || fail "README.txt does not name version $version"

mkdir "$WORK/run"
PHYSMEM="$WORK/unpacked/physmem.exe" run_in "$WORK/run" "$wine_run"
expect_eq "unpacked program: status" "$status" 0
expect_eq "unpacked program: zof" "$(cat "$WORK/run/zof" 2>/dev/null)" "$(expected_figure)"

finish
