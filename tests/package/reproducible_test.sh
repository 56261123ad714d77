#!/usr/bin/env bash
# The same sources give the same program, byte for byte: two copies of the
# sources at different paths, each built with the preset $3 with nothing set
# by the builder (no SOURCE_DATE_EPOCH), give the very bytes of the program
# under test, $1. $2 is the source tree.
# shellcheck source=../program/lib.sh
source "$(dirname "$0")/../program/lib.sh"
src=$(realpath "$2")
preset=$3
program=$(basename "$PHYSMEM")

# The sources as git sees them (tracked files and new ones not ignored), or,
# outside a git checkout, every file but the build folder.
source_files() {
    if git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git -C "$src" ls-files -z -co --exclude-standard |
            (cd "$src" && xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' -)
    else
        (cd "$src" && find . -path ./build -prune -o -type f -print0)
    fi
}

# build_copy DEST: copies the sources to DEST and builds the program there.
build_copy() {
    local dest=$1
    mkdir -p "$dest"
    source_files | tar -C "$src" --null -T - -cf - | tar -C "$dest" -xf -
    (cd "$dest" && env -u SOURCE_DATE_EPOCH cmake --preset "$preset" -DBUILD_TESTING=OFF &&
        env -u SOURCE_DATE_EPOCH cmake --build --preset "$preset" --target physmem) >"$dest.log" 2>&1 ||
        { cat "$dest.log" >&2; fail "build in $dest"; }
}

build_copy "$WORK/a"
build_copy "$WORK/a much longer/path to the second copy"
first=$WORK/a/build/$preset/$program
second="$WORK/a much longer/path to the second copy/build/$preset/$program"
cmp "$first" "$second" || fail "two copies built at different paths differ"
# A build configured to sign keeps the program as linked in unsigned/.
linked=$PHYSMEM
[[ ! -f "$(dirname "$PHYSMEM")/unsigned/$program" ]] || linked=$(dirname "$PHYSMEM")/unsigned/$program
cmp "$linked" "$first" || fail "the program under test differs from a fresh build of its sources"

# The Windows zip of each copy, one made in another time zone: the same bytes.
if [[ "$preset" == windows ]]; then
    zip_of() {  # COPY [ENV...]
        local copy=$1
        shift
        (cd "$copy/build/$preset" && env "$@" cpack -G ZIP -B "$copy.zip") >"$copy.cpack.log" 2>&1 ||
            { cat "$copy.cpack.log" >&2; fail "cpack -G ZIP in $copy"; }
    }
    zip_of "$WORK/a" TZ=Pacific/Kiritimati
    zip_of "$WORK/a much longer/path to the second copy" TZ=UTC
    cmp "$WORK"/a.zip/*.zip "$WORK/a much longer/path to the second copy.zip"/*.zip ||
        fail "the zips of two copies differ"
fi

finish
