#!/usr/bin/env bash
# debian-root.sh ARCH DIR [PACKAGE...]: makes DIR, when it is not there yet, a
# tree of Debian for the architecture ARCH (Debian's name: armhf, s390x...)
# holding GTK 3's headers and libraries and the packages named: a cross build
# compiles against it, and qemu-user runs the tests in it (or, with a kernel
# among the packages, tests/kernel/run.sh boots it). The packages are
# extracted, not configured, from the machine's apt mirror, of the machine's
# release; riscv64, which Debian releases from 13 on, takes trixie where the
# machine's release is older.
set -euo pipefail
arch=$1
dir=$2
shift 2
packages=libgtk-3-dev,libstdc++6
for package in "$@"; do packages+=",$package"; done
# .complete names what the tree holds: another list makes it anew.
[[ "$(cat "$dir/.complete" 2>/dev/null)" == "$packages" ]] && exit 0
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/scripts/apt_sources.sh"
mapfile -t sources < <(debian_sources)
((${#sources[@]} > 0)) || { echo "debian-root.sh: apt has no Debian archive configured" >&2; exit 1; }
suite=$(debian_suite "${sources[@]}")
if [[ "$arch" == riscv64 && "$suite" =~ ^(bookworm|bullseye)$ ]]; then
    mapfile -t sources < <(printf '%s\n' "${sources[@]}" | awk '$3 == "'"$suite"'" { $3 = "trixie"; print }')
    suite=trixie
fi
rm -rf "$dir"
mkdir -p "$(dirname "$dir")"
echo "debian-root.sh: making $dir ($arch) from ${sources[*]}" >&2
# mmdebstrap's apt reads none of the machine's settings: an expired Release
# file of unstable is allowed again here, as the machine's own apt allows it.
mapfile -t options < <(release_apt_options "$suite")
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# A normal user's mmdebstrap runs in a user namespace (newuidmap, of uidmap),
# whose files would belong to the user's subordinate IDs: it writes a tarball
# instead, which the user unpacks as their own, but for its device files.
extract() {
    if ((EUID == 0)); then
        mmdebstrap --variant=extract --architectures="$arch" --include="$packages" "${options[@]}" \
            "$suite" "$dir" "${sources[@]}"
    else
        mkdir -p "$dir"
        mmdebstrap --mode=unshare --variant=extract --architectures="$arch" --include="$packages" "${options[@]}" \
            "$suite" - "${sources[@]}" | tar -x -C "$dir" --no-same-owner --exclude='./dev/*'
    fi
}
if ! extract >"$log" 2>&1; then
    grep '^E:' "$log" >&2
    # A mirror that carries only some architectures' packages of a release
    # (a partial mirror, or one caught between syncs) answers 404 for the
    # rest: the packages cannot be had here, and the runner says so.
    missing=$(grep -B1 '404  Not Found' "$log" | awk '/^Err:/ { print $(NF - 2) }' | head -n 3 | tr '\n' ' ' || true)
    # A release that does not carry the architecture at all has no index of
    # it (unstable carries no armel any more).
    ! grep -q "did not find any indices for architecture '$arch'" "$log" || missing="all ($suite has no $arch)"
    [[ -z "$missing" ]] || echo "debian-root.sh: the mirror lacks packages of $arch: ${missing% }" >&2
    exit 1
fi
# Packages of a merged /usr ship their files under usr/ alone; an extracted
# tree has no package to make the links that lead there.
for top in bin sbin lib lib32 lib64; do
    [[ -e "$dir/$top" || -L "$dir/$top" || ! -d "$dir/usr/$top" ]] || ln -s "usr/$top" "$dir/$top"
done
# A link to an absolute path leads, for qemu-user's -L, out of the tree into
# the machine's own files (ppc64el's /lib64/ld64.so.2): each is made relative.
find "$dir" -type l -lname '/*' -print0 | while IFS= read -r -d '' link; do
    target=$(readlink "$link")
    ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$dir$target")" "$link"
done
echo "$packages" >"$dir/.complete"
