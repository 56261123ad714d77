#!/usr/bin/env bash
# The release tarball, made by package_source in the build folder $2: one
# physmem-VERSION.tar.gz, well under 1 MiB, holding the sources of $4 under
# physmem-VERSION/ and nothing else; unpacked at a path with a space, it builds
# without GoogleTest and the program runs.
# shellcheck source=../program/lib.sh
source "$(dirname "$0")/../program/lib.sh"
build=$(realpath "$2")
version=$3
source_dir=$(realpath "$4")

touch "$WORK/before"
sleep 1  # file times may be whole seconds
cmake --build "$build" --target package_source >"$WORK/package.log" 2>&1 ||
    { cat "$WORK/package.log" >&2; fail "package_source"; finish; }
made=$(find "$build" -maxdepth 1 -type f -newer "$WORK/before" \( -name '*.tar*' -o -name '*.zip' -o -name '*.deb' \) \
    -printf '%f ')
expect_eq "archives made" "$made" "physmem-$version.tar.gz "
tarball=$build/physmem-$version.tar.gz
size=$(stat -c %s "$tarball")
((size < 1048576)) || fail "the tarball is $size bytes"

tar -tzf "$tarball" | grep -v '/$' | sort >"$WORK/listed"
outside=$(grep -v "^physmem-$version/" "$WORK/listed" || true)
expect_eq "entries outside physmem-$version/" "$outside" ""
stray=$(grep -E '/(build|obj-[^/]*)/|/\.git|/zof$|\.(deb|changes|buildinfo|zip|tar\.[a-z]+)$' "$WORK/listed" || true)
expect_eq "build output, VCS files or packages" "$stray" ""

# In a git checkout the tarball holds exactly what a clone would, less the VCS files.
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$source_dir" && git ls-files --cached --others --exclude-standard | sort -u |
        while IFS= read -r file; do [[ -e "$file" ]] && echo "physmem-$version/$file"; done |
        grep -vE '/\.git[a-z]*$' || true) >"$WORK/tracked"
    expect_eq "files the tarball leaves out or adds" \
        "$(diff "$WORK/tracked" "$WORK/listed" | grep '^[<>]' || true)" ""
fi

unpacked="$WORK/some place"
mkdir "$unpacked"
tar -xzf "$tarball" -C "$unpacked"
src="$unpacked/physmem-$version"
# The find refusal proves no GoogleTest is looked for when the tests are off.
(cmake -S "$src" -B "$src/build" -DBUILD_TESTING=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON &&
    cmake --build "$src/build") >"$WORK/build.log" 2>&1 ||
    { tail -n 30 "$WORK/build.log" >&2; fail "the unpacked sources do not build"; finish; }
mkdir "$WORK/run"
PHYSMEM="$src/build/physmem" run_in "$WORK/run"
expect_eq "program from the tarball: status" "$status" 0
expect_eq "program from the tarball: zof" "$(cat "$WORK/run/zof" 2>/dev/null)" "$(expected_figure)"

# update-po replaces po/ only where the sources' texts changed: a template
# that differs in its creation date alone is left as it was, catalogs and all.
pot=$src/po/physmem.pot
sed -i 's/^"POT-Creation-Date: .*"$/"POT-Creation-Date: 2000-01-01 00:00+0000\\n"/' "$pot"
grep -qxF '"POT-Creation-Date: 2000-01-01 00:00+0000\n"' "$pot" || fail "no creation date to age in $pot"
cp -a "$src/po" "$WORK/po.kept"
update_po() {
    cmake --build "$src/build" --target update-po >"$WORK/update-po.log" 2>&1 ||
        { cat "$WORK/update-po.log" >&2; fail "update-po"; }
}
update_po
expect_eq "po/ after update-po, texts unchanged" "$(diff -r "$WORK/po.kept" "$src/po" || true)" ""
# A text the template lacks comes back, with the date of the extraction.
sed -i 's/^msgid "No free file number"$/msgid "No file number"/' "$pot"
update_po
grep -qxF 'msgid "No free file number"' "$pot" || fail "update-po did not restore a changed text"
if grep -qxF '"POT-Creation-Date: 2000-01-01 00:00+0000\n"' "$pot"; then
    fail "update-po kept the old date with new texts"
fi

# The changelog must name the version project() gives, or configuring stops.
sed -i "1s/($version)/($version.1)/" "$src/debian/changelog"
if cmake -S "$src" -B "$WORK/mismatch" -DBUILD_TESTING=OFF >"$WORK/mismatch.log" 2>&1; then
    fail "configured with debian/changelog at version $version.1"
fi
said=$(tr -s ' \n' ' ' <"$WORK/mismatch.log")  # CMake wraps its messages
[[ "$said" == *"debian/changelog starts with 'physmem ($version.1) unstable; urgency=medium', not version $version"* ]] ||
    fail "no word of the version mismatch: $(tail -n 5 "$WORK/mismatch.log")"
sed -i "1s/($version.1)/($version)/" "$src/debian/changelog"

# So must the users' NEWS.md.
sed -i "s/^## $version\$/## $version.1/" "$src/NEWS.md"
if cmake -S "$src" -B "$WORK/news-mismatch" -DBUILD_TESTING=OFF >"$WORK/news-mismatch.log" 2>&1; then
    fail "configured with NEWS.md at version $version.1"
fi
said=$(tr -s ' \n' ' ' <"$WORK/news-mismatch.log")
[[ "$said" == *"NEWS.md starts with '## $version.1', not version $version"* ]] ||
    fail "no word of the NEWS.md mismatch: $(tail -n 5 "$WORK/news-mismatch.log")"

finish
