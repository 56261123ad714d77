#!/usr/bin/env bash
# The project as a new user meets it, on the Debian release RELEASE
# (bookworm, trixie or sid): a fresh, minimal tree of it (mmdebstrap
# --variant=minbase, from the mirrors this machine's apt is configured with,
# with that release's own suites, plus git), the committed work of this
# checkout (its branch, or its commit where HEAD is detached) cloned there,
# then the README's two commands, `bash scripts/run` and `bash scripts/test`,
# each timed. The tree is the root of a mount namespace of its own, as a
# machine's root is, so that the tests inside can make mount and user
# namespaces; its /tmp is what the release mounts there (a tmpfs, nosuid and
# nodev, from Debian 13 on; a folder of the root file system before).
#
# By default root runs them, its clone in /root (mode 0700). With --user, a
# normal user as on a desktop does: dev, who may use sudo without a password
# (sudo installed), with an X server and a session bus of their own named in
# DISPLAY, DBUS_SESSION_BUS_ADDRESS and XDG_RUNTIME_DIR; afterwards the
# windows left on that display and the connections made to that bus are
# counted, and any fails the run. --clone-in DIR puts the clone in DIR of the
# tree (/tmp, say) instead of the home.
#
# It prints each command's time and status, then the tests that skipped, with
# their reasons, and fails when one skipped that could run there: only the
# cases the emulator defeats (the other architectures, under qemu-user), those
# needing a tool of a package apt could not install there, the sizes the
# documents quote for another release, a mutter without X11, a compositor
# with no nested Wayland session there, a libstdc++ without x32 headers, a
# Wine that gives the program no console, an image loader that valgrind makes
# fault, an architecture whose packages the mirror lacks and, for --user, the
# cases that need root may skip. Run as root; it takes 40 minutes to an hour and
# leaves nothing behind but its logs (KEEP=1 keeps the tree too).
#
# Usage: tests/fresh/run.sh [--user] [--clone-in DIR] RELEASE [LOG-FOLDER]
#        (LOG-FOLDER: by default a new folder in /tmp)
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
source "$here/scripts/apt_sources.sh"
source "$here/scripts/packages.sh"
usage() { echo "usage: tests/fresh/run.sh [--user] [--clone-in DIR] bookworm|trixie|sid [LOG-FOLDER]"; }
user=""
clone_in=""
while [[ "${1:-}" == --* ]]; do
    case $1 in
        --help) usage; exit 0 ;;
        --user) user=dev; shift ;;
        --clone-in) [[ "${2:-}" == /* ]] || { usage >&2; exit 2; }; clone_in=$2; shift 2 ;;
        *) usage >&2; exit 2 ;;
    esac
done
release=${1:-}
[[ "$release" =~ ^(bookworm|trixie|sid)$ ]] || { usage >&2; exit 2; }
((EUID == 0)) || { echo "run.sh: run it as root (it makes a tree with mmdebstrap and enters it)" >&2; exit 1; }
need_packages mmdebstrap git

# What is tested is what is committed: the clone takes nothing else.
commit=$(git -C "$here" rev-parse HEAD)
branch=$(git -C "$here" symbolic-ref -q --short HEAD || true)
echo "run.sh: testing the committed work at $commit${branch:+ (branch $branch)}"
[[ -z "$(git -C "$here" status --porcelain --untracked-files=no)" ]] ||
    echo "run.sh: the checkout's uncommitted changes are not tested" >&2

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
# A desktop user's machine has sudo, an X server and a session bus.
include=git,ca-certificates
[[ -z "$user" ]] || include+=,sudo,xvfb,x11-utils,dbus-daemon,dbus-bin
rmdir "$tree"
start=$SECONDS
mmdebstrap --variant=minbase --include="$include" "${options[@]}" "$release" "$tree" "${sources[@]}" \
    >"$logs/mmdebstrap.log" 2>&1 || { tail -n 20 "$logs/mmdebstrap.log" >&2; exit 1; }
echo "$release: fresh tree: $((SECONDS - start)) s" | tee "$logs/times"
cp /etc/resolv.conf "$tree/etc/resolv.conf"
chmod 700 "$tree/root"

home=/root
if [[ -n "$user" ]]; then
    chroot "$tree" useradd -m -s /bin/bash "$user"
    printf '%s ALL=(ALL) NOPASSWD: ALL\n' "$user" >"$tree/etc/sudoers.d/$user"
    chmod 440 "$tree/etc/sudoers.d/$user"
    home=/home/$user
fi
clone=${clone_in:-$home}/physmem
# make_clone: the clone, made once the tree's /tmp is mounted (it may be there).
make_clone() {
    mkdir -p "$tree${clone%/*}"
    git clone -q ${branch:+--branch "$branch"} "$here" "$tree$clone"
    [[ -n "$branch" ]] || git -C "$tree$clone" checkout -q --detach "$commit"
    [[ -z "$user" ]] || chroot "$tree" chown -R "$user:$user" "$clone"
}
export -f make_clone

# /tmp as the release mounts it: systemd's tmp.mount from Debian 13 on.
tmp_options=""
[[ "$release" == bookworm ]] || tmp_options="mode=1777,strictatime,nosuid,nodev,size=50%,nr_inodes=1m"

export tree logs release user clone tmp_options here branch commit
# The tree becomes the root of a mount namespace of its own: bound onto
# itself, its /proc, /sys and /dev mounted, the log folder on its /mnt and
# its /tmp as the release has it, then pivot_root into it, the old root let
# go. Everything goes away with the namespace.
status=0
unshare -m --propagation private bash -c '
    set -euo pipefail
    mount --bind "$tree" "$tree"
    mount -t proc proc "$tree/proc"
    mount --rbind /sys "$tree/sys"
    mount --rbind /dev "$tree/dev"
    mount --bind "$logs" "$tree/mnt"
    [[ -z "$tmp_options" ]] || mount -t tmpfs -o "$tmp_options" tmpfs "$tree/tmp"
    make_clone
    cd "$tree"
    mkdir -p .old-root
    pivot_root . .old-root
    umount -l /.old-root
    rmdir /.old-root
    exec bash "$clone/tests/fresh/inside.sh"
' || status=$?

# The skips scripts/test reported, and those that were not to be.
[[ -f "$logs/test.log" ]] || : >"$logs/test.log"
grep '^physmem: skipped in ' "$logs/test.log" | sed 's/^physmem: skipped in //' >"$logs/skipped" || true
unavailable=$(sed -n 's/^physmem: these packages could not be installed.*: //p' "$logs/test.log" | tail -n1)
echo "$release: skipped tests: $(wc -l <"$logs/skipped")"
sed "s/^/    /" "$logs/skipped"
[[ -z "$unavailable" ]] || echo "$release: packages apt could not install: $unavailable"
# missing_for_apt TOOL: whether TOOL is a package apt could not install, or a
# program one of them holds (inside.sh listed their files).
missing_for_apt() {
    [[ " $unavailable " == *" $1 "* ]] && return 0
    [[ -f "$logs/unavailable-files" ]] && awk -v tool="$1" '$2 ~ "/" tool "$" { found = 1 } END { exit !found }' \
        "$logs/unavailable-files"
}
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
        # A desktop's compositor that has no nested Wayland mode, or will not
        # start nested on that release.
        *": program.wayland-"*" has no --nested)" | *": program.wayland-"*" did not start nested here: "*) ;;
        # Debian 13's libstdc++ brings no x32 headers of its own.
        *": build.libc-names-x32: the x32 names ("*" has no x32 C++ library headers: libx32stdc++-dev)") ;;
        # A normal user cannot have what needs root.
        *"(needs root"* | *"(they need root)") [[ -n "$user" ]] || { echo "$release: should have run: $line" >&2; status=1; } ;;
        *" is not installed)")
            tool=${line%" is not installed)"}
            tool=${tool##*"("}
            missing_for_apt "$tool" || { echo "$release: should have run: $line" >&2; status=1; } ;;
        *) echo "$release: should have run: $line" >&2; status=1 ;;
    esac
done <"$logs/skipped"
echo "$release: logs: $logs"
exit "$status"
