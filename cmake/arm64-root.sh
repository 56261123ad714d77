#!/usr/bin/env bash
# arm64-root.sh DIR: makes DIR, when it is not there yet, an arm64 tree of
# this machine's Debian release holding GTK 3's headers and libraries: the
# arm64 build compiles against it, and qemu-user runs the tests in it. The
# packages are extracted, not configured, from the machine's apt mirror.
set -euo pipefail
dir=$1
[[ -f "$dir/.complete" ]] && exit 0
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/scripts/apt_sources.sh"
mapfile -t sources < <(debian_sources)
((${#sources[@]} > 0)) || { echo "arm64-root.sh: apt has no Debian archive configured" >&2; exit 1; }
suite=$(debian_suite "${sources[@]}")
rm -rf "$dir"
mkdir -p "$(dirname "$dir")"
echo "arm64-root.sh: making $dir from ${sources[*]}" >&2
mmdebstrap --quiet --variant=extract --architectures=arm64 --include=libgtk-3-dev,libstdc++6 \
    "$suite" "$dir" "${sources[@]}"
# The programs name their loader /lib/ld-linux-aarch64.so.1, which the
# packages install under /usr/lib. Where base-files makes the merged-/usr
# links (unstable's), the extract variant leaves it out, and no /lib is there.
[[ -e "$dir/lib" ]] || ln -s usr/lib "$dir/lib"
touch "$dir/.complete"
