#!/usr/bin/env bash
# The project as a new user meets it: a fresh, minimal Debian 12
# (mmdebstrap --variant=minbase bookworm, from this machine's apt mirror, plus
# git), the project cloned there by root into /root (mode 0700), then the
# README's two commands, `bash scripts/run` and `bash scripts/test`, each
# timed. Run as root; it takes about a quarter of an hour and leaves nothing
# behind but its logs (KEEP=1 keeps the tree too).
#
# Usage: tests/fresh/run.sh [LOG-FOLDER]   (default: a new folder in /tmp)
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
source "$here/scripts/apt_sources.sh"
source "$here/scripts/packages.sh"
((EUID == 0)) || { echo "run.sh: run it as root (it makes a tree with mmdebstrap and chroots into it)" >&2; exit 1; }
need_packages mmdebstrap git
logs=${1:-$(mktemp -d /tmp/physmem-fresh.XXXXXX)}
mkdir -p "$logs"
logs=$(realpath "$logs")
tree=$(mktemp -d /tmp/physmem-fresh-tree.XXXXXX)
cleanup() {
    if [[ -z "${KEEP:-}" ]]; then rm -rf --one-file-system "$tree"; fi
}
trap cleanup EXIT

mapfile -t sources < <(debian_sources)
((${#sources[@]} > 0)) || { echo "run.sh: apt has no Debian archive configured" >&2; exit 1; }
rmdir "$tree"
start=$SECONDS
mmdebstrap --variant=minbase --include=git,ca-certificates bookworm "$tree" "${sources[@]}" \
    >"$logs/mmdebstrap.log" 2>&1 || { tail -n 20 "$logs/mmdebstrap.log" >&2; exit 1; }
echo "fresh tree: $((SECONDS - start)) s" | tee "$logs/times"
cp /etc/resolv.conf "$tree/etc/resolv.conf"
chmod 700 "$tree/root"

# The clone, of the branch checked out here, as root makes it in root's home.
git clone -q --branch "$(git -C "$here" rev-parse --abbrev-ref HEAD)" "$here" "$tree/root/physmem"

timed() {  # name command: runs command in the tree as root, from the clone, and times it
    local name=$1 status begin=$SECONDS
    shift
    set +e
    chroot "$tree" env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        TERM=dumb bash -c "cd /root/physmem && $*" >"$logs/$name.log" 2>&1
    status=$?
    set -e
    echo "$name: $((SECONDS - begin)) s, status $status" | tee -a "$logs/times"
    return "$status"
}
export -f timed
export tree logs
# The tree's /proc, /sys and /dev are mounted in a mount namespace of its own,
# so they go away with it.
status=0
unshare -m --propagation private bash -c '
    set -euo pipefail
    mount -t proc proc "$tree/proc"
    mount --rbind /sys "$tree/sys"
    mount --rbind /dev "$tree/dev"
    failed=0
    timed run "bash scripts/run && cat zof && echo" || failed=1
    timed test "bash scripts/test" || failed=1
    exit "$failed"
' || status=$?
echo "logs: $logs"
exit "$status"
