#!/usr/bin/env bash
# guest.sh BUILD [CTEST-ARGUMENT...]: inside the machine tests/kernel/run.sh boots, on the
# architecture's own kernel: what the machine is, the figure the program
# writes there, then the build's unit and program tests (not those that need
# a display), all on the console for run.sh to read.
set -uo pipefail
build=$1
shift
cd "$build" || exit 1
# The tree is read-only: the loader's cache is made in memory and put in place.
ldconfig -C /run/ld.so.cache && mount --bind /run/ld.so.cache /etc/ld.so.cache
echo "guest: $(uname -srm), pages of $(getconf PAGESIZE) bytes, $(grep MemTotal /proc/meminfo | tr -s ' ')"
work=$(mktemp -d)
(cd "$work" && "$build/physmem")
echo "guest: physmem ended with status $?, zof holds [$(cat "$work/zof" 2>&1)]"
rm -rf "$work"
ctest --output-on-failure --timeout 1200 -L 'unit|program' -LE display -j "$(nproc)" "$@"
echo "guest: ctest ended with status $?"
