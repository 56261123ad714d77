# The Debian package, made by cpack in the build folder $2: its fields and
# contents, lintian, and the program unpacked from it. Nothing is installed
# into the machine.
source "$(dirname "$0")/../program/lib.sh"
build=$(realpath "$2")
version=$3

(cd "$WORK" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$WORK/pkg" >"$WORK/cpack.log" 2>&1) ||
    { cat "$WORK/cpack.log" >&2; fail "cpack -G DEB"; finish; }
deb=$WORK/pkg/physmem_${version}_$(dpkg --print-architecture).deb
[[ -f "$deb" ]] || { ls "$WORK/pkg" >&2; fail "no $deb"; finish; }

field() { dpkg-deb -f "$deb" "$1"; }
expect_eq "Package" "$(field Package)" physmem
expect_eq "Version" "$(field Version)" "$version"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@]+@[^\>]+\>$ ]] || fail "Maintainer: [$(field Maintainer)]"
[[ "$(field Depends)" == *libc6* ]] || fail "Depends lacks the C library: [$(field Depends)]"
[[ "$(field Recommends)" == *libgtk-3-0* ]] || fail "Recommends lacks GTK 3: [$(field Recommends)]"
[[ -n "$(field Description)" ]] || fail "no Description"

contents=$(dpkg-deb -c "$deb" | awk '{ print $6 }' | grep -v '/$' | sort | tr '\n' ' ')
expected=(./usr/bin/physmem ./usr/share/doc/physmem/changelog.gz ./usr/share/doc/physmem/copyright
          ./usr/share/locale/{de,es,fr,ja}/LC_MESSAGES/physmem.mo ./usr/share/man/man1/physmem.1.gz)
expect_eq "contents" "$contents" "${expected[*]} "

# As root it warns on standard error that it runs as root; that is all it says there.
lintian --fail-on error "$deb" >"$WORK/lintian.log" 2>/dev/null ||
    fail "lintian: $(cat "$WORK/lintian.log")"

dpkg-deb -x "$deb" "$WORK/root"
mkdir "$WORK/run"
PHYSMEM="$WORK/root/usr/bin/physmem" run_in "$WORK/run"
expect_eq "unpacked program: status" "$status" 0
expect_eq "unpacked program: zof" "$(cat "$WORK/run/zof" 2>/dev/null)" "$(expected_figure)"
expect_eq "man page in the package" "$(zcat "$WORK/root/usr/share/man/man1/physmem.1.gz" | head -n1 | cut -d' ' -f1-3)" \
    ".TH PHYSMEM 1"

finish
