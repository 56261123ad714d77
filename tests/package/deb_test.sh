#!/usr/bin/env bash
# The Debian package, built by dpkg-buildpackage twice from the source tarball
# of the build folder $2, unpacked at two different paths, with nothing set in
# the environment (the second build with DEB_BUILD_OPTIONS=nocheck): both give
# the same bytes, lintian has nothing to say, the binary is hardened, and the
# unpacked program runs. Nothing is installed into the machine (the package's
# autopkgtest runs in a tree of its own: clean_build_test.sh).
# shellcheck source=../program/lib.sh
source "$(dirname "$0")/../program/lib.sh"
# shellcheck source=../../scripts/apt_sources.sh
source "$(dirname "$0")/../../scripts/apt_sources.sh"
# shellcheck source=lintian.sh
source "$(dirname "$0")/lintian.sh"
build=$(realpath "$2")
version=$3
arch=$(dpkg --print-architecture)

make_source_tarball "$build"

debian_build() {  # dir [VARIABLE=value...]: unpacks the tarball in dir and builds there
    local dir=$1
    shift
    mkdir -p "$dir"
    tar -xzf "$WORK/tarball/physmem-$version.tar.gz" -C "$dir"
    (cd "$dir/physmem-$version" && env -i PATH="$PATH" "$@" dpkg-buildpackage -us -uc -b) \
        >"$dir/build.log" 2>&1 || { tail -n 40 "$dir/build.log" >&2; fail "dpkg-buildpackage in $dir"; finish; }
}
first=$WORK/first
second=$WORK/second/at/another/path
# One job at a time: blhc pairs each "Building CXX object" line with the
# compiler call after it, and parallel jobs interleave them.
debian_build "$first" DEB_BUILD_OPTIONS=parallel=1
debian_build "$second" DEB_BUILD_OPTIONS=nocheck

deb=$first/physmem_${version}_$arch.deb
made=$(cd "$first" && for file in *; do [[ "$file" == physmem-[0-9]* ]] || printf '%s ' "$file"; done)
expect_eq "files made" "$made" \
    "build.log physmem-dbgsym_${version}_$arch.deb physmem_${version}_$arch.buildinfo physmem_${version}_$arch.changes physmem_${version}_$arch.deb "
grep -q 'tests passed' "$first/build.log" || fail "the first build ran no tests"
! grep -q 'tests passed' "$second/build.log" || fail "the nocheck build ran the tests"
# The build's tests: the unit and program tests, never the display's (no X
# server in a builder), and with nocheck no test is even configured.
# As a normal user the failure test skips its root cases; others pass.
grep -qE 'Test +#[0-9]+: program\.[a-z-]+ .*Passed' "$first/build.log" || fail "the first build ran no program test"
! grep -qE 'program\.box|lint\.|package\.' "$first/build.log" || fail "the Debian build ran a display, lint or package test"
grep -q -- '-DBUILD_TESTING=ON' "$first/build.log" || fail "the first build did not configure the tests"
grep -q -- '-DBUILD_TESTING=OFF' "$second/build.log" || fail "the nocheck build configured the tests"
for package in physmem physmem-dbgsym; do
    cmp "$first/${package}_${version}_$arch.deb" "$second/${package}_${version}_$arch.deb" ||
        fail "$package: the two builds differ"
done

# This machine's lintian, of this machine's release.
status=0
lintian --fail-on none -EIL +pedantic "$first/physmem_${version}_$arch.changes" >"$WORK/lintian.log" \
    2>"$WORK/lintian.err" || status=$?
mapfile -t sources < <(debian_sources)
lintian_failed "lintian -EIL +pedantic" "$status" "$WORK/lintian.err" ||
    expect_eq "lintian -EIL +pedantic" "$(lintian_findings "$(debian_suite "${sources[@]}")" <"$WORK/lintian.log")" ""

field() { dpkg-deb -f "$deb" "$1"; }
echo "Depends: $(field Depends)"
echo "Suggests: $(field Suggests)"
expect_eq "Package" "$(field Package)" physmem
expect_eq "Version" "$(field Version)" "$version"
# The binary needs GLIBC_ABI_DT_RELR (packed relative relocations), which
# glibc 2.36 brought: an older C library must not satisfy Depends.
dpkg-deb -x "$deb" "$WORK/root"
readelf -V -W "$WORK/root/usr/bin/physmem" | grep -q 'Name: GLIBC_ABI_DT_RELR' ||
    fail "the binary needs no GLIBC_ABI_DT_RELR: the check below checks nothing"
libc=$(field Depends | tr ',' '\n' | sed -n 's/^ *libc6 (>= \([^)]*\))$/\1/p')
[[ -n "$libc" ]] && dpkg --compare-versions "$libc" ge 2.36 ||
    fail "Depends lets a C library older than 2.36 in: [$(field Depends)]"
[[ "$(field Depends)" != *gtk* ]] || fail "Depends names GTK: [$(field Depends)]"
# A headless server gets no GUI stack by default: GTK 3 is only suggested, as
# the package that holds the machine's libgtk-3.so.0 (libgtk-3-0 on Debian 12,
# libgtk-3-0t64 on 13), at a version it has.
expect_eq "Recommends" "$(field Recommends)" ""
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
gtk_package=$(dpkg-query -S "/usr/lib/$multiarch/libgtk-3.so.0" | cut -d: -f1)
gtk_version=$(field Suggests | sed -n "s/^$gtk_package (>= \([^)]*\))$/\1/p")
[[ -n "$gtk_version" ]] && dpkg --compare-versions "$gtk_version" ge 3.0 &&
    dpkg --compare-versions "$gtk_version" le "$(dpkg-query -W -f='${Version}' "$gtk_package:$arch")" ||
    fail "Suggests: [$(field Suggests)], expected $gtk_package (>= a version it has)"

contents=$(dpkg-deb -c "$deb" | awk '{ print $6 }' | grep -v '/$' | sort | tr '\n' ' ')
expected=(./usr/bin/physmem ./usr/share/applications/physmem.desktop ./usr/share/doc/physmem/NEWS.md.gz ./usr/share/doc/physmem/README.md.gz
          ./usr/share/doc/physmem/changelog.gz
          ./usr/share/doc/physmem/copyright ./usr/share/doc/physmem/docs/{message-box-wine,warning-box}.png
          ./usr/share/icons/hicolor/scalable/apps/physmem.svg
          ./usr/share/locale/{de,es,fr,ja}/LC_MESSAGES/physmem.mo ./usr/share/man/man1/physmem.1.gz)
expect_eq "contents" "$contents" "${expected[*]} "

program=$WORK/root/usr/bin/physmem
hardening-check "$program" >"$WORK/hardening.log" 2>&1 || true
for feature in "Position Independent Executable" "Stack protected" "Read-only relocations" "Immediate binding"; do
    grep -qx " $feature: yes" "$WORK/hardening.log" || fail "hardening-check: $(grep "$feature" "$WORK/hardening.log")"
done
# hardening-check cannot tell fortified code when no call has a size known at
# compile time; the build log shows every compiler call had the flags.
grep -qE '^ Fortify Source functions: (yes|no, only unprotected functions found!)$' "$WORK/hardening.log" ||
    fail "hardening-check: $(grep Fortify "$WORK/hardening.log")"
blhc --arch "$arch" "$first/build.log" >"$WORK/blhc.log" 2>&1 || fail "blhc: $(head -n 5 "$WORK/blhc.log")"
[[ -z "$(readelf -S "$program" | grep -F .comment)" ]] || fail "the binary carries .comment"

mkdir "$WORK/run"
PHYSMEM=$program run_in "$WORK/run"
expect_eq "unpacked program: status" "$status" 0
expect_eq "unpacked program: zof" "$(cat "$WORK/run/zof" 2>/dev/null)" "$(expected_figure)"

# The page is dated by the changelog's newest entry.
signed=$(dpkg-parsechangelog -l "$first/physmem-$version/debian/changelog" -S Date)
expect_eq "manual page date" "$(zcat "$WORK/root/usr/share/man/man1/physmem.1.gz" | head -n1 | cut -d' ' -f1-4)" \
    ".TH PHYSMEM 1 $(date -d "$(cut -d' ' -f2-4 <<<"$signed")" +%Y-%m-%d)"

finish
