#!/usr/bin/env bash
# On x32 (Debian's amd64 x32 ABI) time_t and off_t are 64 bits wide under
# the plain names, and the C library has none of the 32-bit systems' renamed
# ones. The compiler $1, asked for x32, compiles the code that looks the C
# library's calls up (in the source folder $2), and every name it would look
# them up by is a function that x32's C library exports. Skipped where the
# compiler has no x32 C library, or no x32 C++ library headers (Debian 12's
# libstdc++ brings them for x32 too, Debian 13's only libx32stdc++-dev).
set -euo pipefail
compiler=$1 source=$2
# Status 77: skipped, as ctest counts it.
libc=$("$compiler" -mx32 -print-file-name=libc.so.6)
if [[ "$libc" != /* ]] || ! "$compiler" -mx32 -xc++ -E - <<<'#include <sys/types.h>' >/dev/null 2>&1; then
    echo "skipped: the x32 names ($compiler has no x32 C library: libc6-dev-x32)"
    exit 77
fi
if ! "$compiler" -mx32 -xc++ -E - <<<'#include <climits>' >/dev/null 2>&1; then
    echo "skipped: the x32 names ($compiler has no x32 C++ library headers: libx32stdc++-dev)"
    exit 77
fi
# The kernel's headers serve amd64 and x32 alike; Debian installs them for
# amd64 alone (gcc-multilib links them for every ABI).
flags=(-mx32 -std=c++20 -I"$source" -idirafter "/usr/include/$("$compiler" -print-multiarch)" -DHOST_APP_TITLE='"physmem"' -DHOST_TEXT_DOMAIN='"physmem"'
       -DHOST_LOCALE_DIR='"/usr/share/locale"')
for file in host/text/translation_linux.cpp host/box/message_box_linux.cpp; do
    "$compiler" "${flags[@]}" -fsyntax-only "$source/$file" || { echo "FAIL: $file does not compile for x32" >&2; exit 1; }
done
names=$("$compiler" "${flags[@]}" -xc++ -E -P - <<'PROBE' | sed -n 's/^x32_name: "\(.*\)"$/\1/p'
#include "host/libc/libc_lookup_linux.h"
#define LIBC_CALL(function, time64, offset64) x32_name: HOST_LIBC_NAME(function, time64, offset64)
#include "host/libc/libc_calls.def"
PROBE
)
listed=$(grep -c '^[A-Z_]*_CALL(' "$source/host/libc/libc_calls.def")
[[ $(wc -l <<<"$names") -eq "$listed" ]] || { echo "FAIL: $listed calls listed, names for: $names" >&2; exit 1; }
exported=$(nm -D --defined-only "$libc" | awk '{ sub(/@.*/, "", $NF); print $NF }')
missing=0
for name in $names; do
    grep -qx -- "$name" <<<"$exported" || { echo "FAIL: x32's $libc exports no $name" >&2; missing=1; }
done
((missing == 0)) || exit 1
echo "x32: the $listed calls compile, looked up by names its C library exports"
