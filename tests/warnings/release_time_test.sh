#!/usr/bin/env bash
# Configuring takes the release's time from SOURCE_DATE_EPOCH and gives the
# builder's value back: unset stays unset, a value stays that value. Set and
# empty, it would reach the compilers that configuring runs later (the
# thread library's check), and Debian 13's clang refuses an empty one. The
# sources $1 are configured with the compiler $2 behind a stand-in that
# refuses an empty SOURCE_DATE_EPOCH as that clang does, and notes what each
# call saw.
# shellcheck source=../scripts/checks.sh
source "$(dirname "$0")/../scripts/checks.sh"
compiler=$2
work=$WORK

cat >"$work/c++" <<END
#!/bin/sh
if [ -z "\${SOURCE_DATE_EPOCH+set}" ]; then echo unset >>"$work/seen"; else echo "=\$SOURCE_DATE_EPOCH" >>"$work/seen"; fi
if [ "\${SOURCE_DATE_EPOCH-unset}" = "" ]; then
    echo "error: environment variable 'SOURCE_DATE_EPOCH' ('') must be a non-negative decimal integer <= 253402300799" >&2
    exit 1
fi
exec "$compiler" "\$@"
END
chmod +x "$work/c++"

# configured_with WHAT ENV-ARGUMENT: configures a new build folder under
# env ENV-ARGUMENT; each compiler call must have seen SOURCE_DATE_EPOCH as
# the builder gave it (the lines of "seen": unset, or =VALUE).
configured_with() {
    local expected=$1
    rm -rf "$work/build" "$work/seen"
    shift
    if ! env "$@" timeout 120 cmake -S "$root" -B "$work/build" -DCMAKE_CXX_COMPILER="$work/c++" \
        >"$work/log" 2>&1; then
        fail "configured with env $*: $(tail -n 20 "$work/log")"
        return
    fi
    local calls
    calls=$(wc -l <"$work/seen")
    ((calls > 1)) || fail "configured with env $*: the compiler ran $calls time(s)"
    local other
    other=$(grep -vx -- "$expected" "$work/seen" | sort -u | tr '\n' ' ' || true)
    [[ -z "$other" ]] || fail "configured with env $*: compiler calls saw SOURCE_DATE_EPOCH [$other], not [$expected]"
}
configured_with unset -u SOURCE_DATE_EPOCH
configured_with '=1700000000' SOURCE_DATE_EPOCH=1700000000

finish
