#!/usr/bin/env bash
# The home page and the bug address of the manual page: the sources $2,
# configured without them, as by default, name no address at all; configured
# with them, the page's REPORTING BUGS gives both, and the page still lints.
# shellcheck source=../program/lib.sh
source "$(dirname "$0")/../program/lib.sh"
src=$(realpath "$2")

# reporting_bugs BUILD: the page's REPORTING BUGS section, its heading left out.
reporting_bugs() {
    sed -n '/^\.SH REPORTING BUGS$/,/^\.SH /p' "$1/physmem.1" | sed '1d;$d'
}

(cd "$src" && cmake -S . -B "$WORK/plain" -DBUILD_TESTING=OFF) >"$WORK/plain.log" 2>&1 ||
    { tail -n 20 "$WORK/plain.log" >&2; fail "configuring without addresses"; finish; }
expect_eq "no addresses: REPORTING BUGS" "$(reporting_bugs "$WORK/plain")" \
    'Report bugs to whoever provided this copy of physmem (on Debian, with
.BR reportbug (1)),
with what the box or the line said and the exit status.'
[[ -z "$(grep -n '@' "$WORK/plain/physmem.1")" ]] || fail "an address in the page: $(grep -n '@' "$WORK/plain/physmem.1")"

(cd "$src" && cmake -S . -B "$WORK/given" -DBUILD_TESTING=OFF -DPHYSMEM_HOMEPAGE_URL=https://physmem.test/my-home \
    -DPHYSMEM_BUG_ADDRESS=physmem-bugs@physmem.test) >"$WORK/given.log" 2>&1 ||
    { tail -n 20 "$WORK/given.log" >&2; fail "configuring with addresses"; finish; }
expect_eq "addresses given: REPORTING BUGS" "$(reporting_bugs "$WORK/given")" \
    'Report bugs to
.IR "physmem\-bugs@physmem.test" ,
with what the box or the line said and the exit status.
physmem'"'"'s home page is
.IR "https://physmem.test/my\-home" .'
mandoc -Tlint -W warning "$WORK/given/physmem.1" >"$WORK/lint.log" 2>&1 || fail "mandoc: $(cat "$WORK/lint.log")"
expect_eq "addresses given: the page as read" \
    "$(MANWIDTH=200 man -l "$WORK/given/physmem.1" 2>/dev/null | sed -n '/^REPORTING BUGS/,/^COPYRIGHT/p' | sed '1d;$d' |
        tr -s ' \n' ' ' | sed 's/^ //; s/ $//')" \
    "Report bugs to physmem-bugs@physmem.test, with what the box or the line said and the exit status. physmem's home page is https://physmem.test/my-home."

finish
