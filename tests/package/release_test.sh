#!/usr/bin/env bash
# The release files, made by the target `release` of the Windows build $2 in
# its folder release/: the zip, the source tarball and SHA256SUMS for the
# two, with Windows line ends, which sha256sum checks; the zip is the same
# bytes when it is made again later, from files of other times, in another
# time zone.
# shellcheck source=../program/lib.sh
source "$(dirname "$0")/../program/lib.sh"
build=$(realpath "$2")
version=$3
release=$build/release
zip=physmem-$version-win32.zip
tarball=physmem-$version.tar.gz

cmake --build "$build" --target release >"$WORK/release.log" 2>&1 ||
    { tail -n 30 "$WORK/release.log" >&2; fail "the release target"; finish; }
expect_eq "release files" "$(cd "$release" && find . -mindepth 1 -printf '%P\n' | LC_ALL=C sort | tr '\n' ' ')" \
    "SHA256SUMS $zip $tarball "
# The tarball holds the sources under physmem-VERSION/, as the native build's
# does, so that it unpacks into a folder of its own.
outside=$(tar -tzf "$release/$tarball" | grep -v "^physmem-$version/" || true)
expect_eq "the tarball's entries outside physmem-$version/" "$outside" ""
# sha256sum's own lines, with Windows line ends, which it still checks.
(cd "$release" && sha256sum "$zip" "$tarball") | sed 's/$/\r/' >"$WORK/sums"
cmp "$release/SHA256SUMS" "$WORK/sums" ||
    fail "SHA256SUMS: got [$(od -An -c "$release/SHA256SUMS" | tr -s ' ')], expected [$(od -An -c "$WORK/sums" | tr -s ' ')]"
(cd "$release" && sha256sum --check --strict --quiet SHA256SUMS) || fail "sha256sum --check SHA256SUMS"

# Every file of the zip from another day, and the zip made in another time
# zone: its entries still carry the changelog's date and time, and its bytes
# are the same.
for file in physmem.exe README.txt LICENSE.txt NEWS.txt RUNTIME-NOTICES.txt; do
    cp -p "$build/$file" "$WORK/$file.kept"
done
touch -d '2001-02-03 04:05:06' "$build"/{README.txt,LICENSE.txt,NEWS.txt,RUNTIME-NOTICES.txt}
(cd "$WORK" && TZ=Pacific/Kiritimati cpack -G ZIP --config "$build/CPackConfig.cmake" -B "$WORK/pkg") \
    >"$WORK/cpack.log" 2>&1 || { cat "$WORK/cpack.log" >&2; fail "cpack -G ZIP"; }
for file in README.txt LICENSE.txt NEWS.txt RUNTIME-NOTICES.txt; do touch -r "$WORK/$file.kept" "$build/$file"; done
cmp "$WORK/pkg/$zip" "$release/$zip" || fail "the zip made again differs"
expect_eq "the zip's entries" "$(TZ=UTC zipinfo "$release/$zip" | awk '/^-/ { print $1, $7, $8, $9 }')" \
    "-rw-r--r-- 26-Dec-18 10:00 LICENSE.txt
-rw-r--r-- 26-Dec-18 10:00 NEWS.txt
-rw-r--r-- 26-Dec-18 10:00 README.txt
-rw-r--r-- 26-Dec-18 10:00 RUNTIME-NOTICES.txt
-rwxr-xr-x 26-Dec-18 10:00 physmem.exe"

finish
