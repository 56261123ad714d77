#!/usr/bin/env bash
# The project as a new user meets it, on the Debian release RELEASE
# (bookworm, trixie or sid): a fresh, minimal tree of it (mmdebstrap
# --variant=minbase, from the mirrors this machine's apt is configured with,
# with that release's own suites, plus git), the project cloned there by root
# into /root (mode 0700), then the README's two commands, `bash scripts/run`
# and `bash scripts/test`, each timed. The tree is the root of a mount
# namespace of its own, as a machine's root is, so that the tests inside can
# make mount and user namespaces. It prints each command's time and status,
# then the tests that skipped, with their reasons, and fails when one skipped
# that could run there: only the cases the emulator defeats (the other
# architectures, under qemu-user), those whose package apt could not install
# there, the sizes the documents quote for another release, a mutter without
# X11, a Wine that gives the program no console, an image loader that
# valgrind makes fault and an architecture whose packages the mirror lacks
# may skip. Run as root; it takes 40 minutes to an hour and
# leaves nothing behind but its logs (KEEP=1 keeps the tree too).
#
# Usage: tests/fresh/run.sh RELEASE [LOG-FOLDER]   (default: a new folder in /tmp)
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
source "$here/scripts/apt_sources.sh"
source "$here/scripts/packages.sh"
release=${1:-}
[[ "$release" =~ ^(bookworm|trixie|sid)$ ]] || { echo "usage: run.sh bookworm|trixie|sid [LOG-FOLDER]" >&2; exit 2; }
((EUID == 0)) || { echo "run.sh: run it as root (it makes a tree with mmdebstrap and enters it)" >&2; exit 1; }
need_packages mmdebstrap git
logs=${2:-$(mktemp -d "/tmp/physmem-fresh-$release.XXXXXX")}
mkdir -p "$logs"
logs=$(realpath "$logs")
tree=$(mktemp -d "/tmp/physmem-fresh-tree-$release.XXXXXX")
cleanup() {
    if [[ -z "${KEEP:-}" ]]; then rm -rf --one-file-system "$tree"; fi
}
trap cleanup EXIT

mapfile -t sources < <(release_sources "$release")
((${#sources[@]} > 0)) || { echo "run.sh: apt has no Debian archive configured" >&2; exit 1; }
mapfile -t options < <(release_apt_options "$release")
rmdir "$tree"
start=$SECONDS
mmdebstrap --variant=minbase --include=git,ca-certificates "${options[@]}" "$release" "$tree" "${sources[@]}" \
    >"$logs/mmdebstrap.log" 2>&1 || { tail -n 20 "$logs/mmdebstrap.log" >&2; exit 1; }
echo "$release: fresh tree: $((SECONDS - start)) s" | tee "$logs/times"
cp /etc/resolv.conf "$tree/etc/resolv.conf"
chmod 700 "$tree/root"

# The clone, of the branch checked out here, as root makes it in root's home.
git clone -q --branch "$(git -C "$here" rev-parse --abbrev-ref HEAD)" "$here" "$tree/root/physmem"

timed() {  # name command: runs command in the tree as root, from the clone, and times it
    local name=$1 status begin=$SECONDS
    shift
    set +e
    env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        TERM=dumb bash -c "cd /root/physmem && $*" >"/mnt/$name.log" 2>&1 </dev/null
    status=$?
    set -e
    echo "$release: $name: $((SECONDS - begin)) s, status $status" | tee -a /mnt/times
    return "$status"
}
export -f timed
export tree logs release
# The tree becomes the root of a mount namespace of its own: bound onto
# itself, its /proc, /sys and /dev mounted and the log folder on its /mnt,
# then pivot_root into it, the old root let go. Everything goes away with the
# namespace.
status=0
unshare -m --propagation private bash -c '
    set -euo pipefail
    mount --bind "$tree" "$tree"
    mount -t proc proc "$tree/proc"
    mount --rbind /sys "$tree/sys"
    mount --rbind /dev "$tree/dev"
    mount --bind "$logs" "$tree/mnt"
    cd "$tree"
    mkdir -p .old-root
    pivot_root . .old-root
    umount -l /.old-root
    rmdir /.old-root
    failed=0
    timed run "bash scripts/run && cat zof && echo" || failed=1
    timed test "bash scripts/test" || failed=1
    exit "$failed"
' || status=$?

# The skips scripts/test reported, and those that were not to be.
[[ -f "$logs/test.log" ]] || : >"$logs/test.log"
grep '^physmem: skipped in ' "$logs/test.log" | sed 's/^physmem: skipped in //' >"$logs/skipped" || true
unavailable=$(sed -n 's/^physmem: these packages could not be installed.*: //p' "$logs/test.log" | tail -n1)
echo "$release: skipped tests: $(wc -l <"$logs/skipped")"
sed "s/^/    /" "$logs/skipped"
[[ -z "$unavailable" ]] || echo "$release: packages apt could not install: $unavailable"
while IFS= read -r line; do
    case $line in
        # Under qemu-user: the cases the emulator defeats name it.
        "arm64: "*qemu-* | "armhf: "*qemu-* | "armel: "*qemu-* | "ppc64el: "*qemu-* | "s390x: "*qemu-* | "riscv64: "*qemu-*) ;;
        # The documents quote the sizes of one release's builds.
        *": docs.sizes: the sizes quoted (they are the builds' of "*) ;;
        # Wine 10 passes a windowed program no console handle.
        *": program.station: the console rows (wine-"*" gives a windowed program no console handle that its caller passes)") ;;
        # Unstable's 32-bit image loader faults under valgrind.
        *": program.box: the box under valgrind (valgrind makes libglycin-2 fault in gly_loader_load before the box is up)") ;;
        # An architecture whose packages the mirror does not carry.
        *": the whole preset: the mirror lacks packages of "*) ;;
        # Unstable's mutter is a Wayland compositor only.
        *": program.box-mutter: the box under mutter (mutter "*" has no X11 mode)") ;;
        *"is not installed)") [[ -n "$unavailable" ]] || { echo "$release: should have run: $line" >&2; status=1; } ;;
        *) echo "$release: should have run: $line" >&2; status=1 ;;
    esac
done <"$logs/skipped"
echo "$release: logs: $logs"
exit "$status"
