#!/usr/bin/env bash
# run.sh ARCH [CTEST-ARGUMENT...]: the unit and program tests (or those the
# arguments choose, -R program.failures say) on the architecture's own kernel,
# as a build daemon of that architecture would run them. Debian's kernel for
# ARCH (s390x, ppc64el, arm64, armhf) boots under qemu-system, emulated (no
# network, no disk): a tree of Debian for ARCH with the kernel and the tools
# the tests run is its root, over 9p, and this project's folder is shared at
# its own path. A build for ARCH that names no emulator (build/kernel/ARCH)
# runs its tests there with ctest (tests/kernel/guest.sh). The console goes
# to build/kernel/ARCH.log; the status is ctest's. As root: the tree holds
# device files.
set -euo pipefail
usage() { echo "usage: tests/kernel/run.sh s390x|ppc64el|arm64|armhf [CTEST-ARGUMENT...]"; }
arch=${1:-}
shift || true
here=$(cd "$(dirname "$0")/../.." && pwd)
build=$here/build/kernel/$arch
tree=$here/build/kernel/$arch-root
log=$here/build/kernel/$arch.log

# Each architecture's kernel package, the kernel's file in /boot, and qemu's
# machine and console for it.
case $arch in
    s390x) kernel=linux-image-s390x image=vmlinuz console=ttysclp0 nine=virtio-9p-ccw
           machine=(qemu-system-s390x -M s390-ccw-virtio -cpu max) ;;
    ppc64el) kernel=linux-image-powerpc64le image=vmlinux console=hvc0 nine=virtio-9p-pci
             machine=(qemu-system-ppc64 -M pseries -cpu power9) ;;
    arm64) kernel=linux-image-arm64 image=vmlinuz console=ttyAMA0 nine=virtio-9p-pci
           machine=(qemu-system-aarch64 -M virt -cpu max) ;;
    # Without LPAE the kernel cannot reach the PCI window that virt puts
    # above 4 GiB.
    armhf) kernel=linux-image-armmp image=vmlinuz console=ttyAMA0 nine=virtio-9p-pci
           machine=(qemu-system-arm -M "virt,highmem=off" -cpu cortex-a15) ;;
    --help) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
esac
# The initramfs holds a device file, and the tree keeps its files' owners.
((EUID == 0)) || { echo "run.sh: run it as root: sudo bash tests/kernel/run.sh $arch" >&2; exit 1; }
start=$(date +%s)
# shellcheck source=../../scripts/packages.sh
source "$here/scripts/packages.sh"
# What this architecture needs, not every other's (nor i386's, which the
# machine may not take).
kernel_packages="KERNEL_PACKAGES_${arch}[@]"
need_packages "${BUILD_PACKAGES[@]}" "${KERNEL_TOOLS[@]}" "${!kernel_packages}"

# The tree: what the build links against, the kernel, and what the tests
# run (ctest, the shell and its tools, strace, localedef and the locales'
# sources, setpriv and unshare, setcap).
bash "$here/cmake/debian-root.sh" "$arch" "$tree" "$kernel" cmake bash dash coreutils util-linux mount findutils \
    grep sed mawk diffutils strace locales libc-bin gzip libcap2-bin
# An extracted tree is not configured: the accounts the tests become, and
# the folders the machine mounts on, are made here.
[[ -f "$tree/etc/passwd" ]] ||
    printf '%s\n' 'root:x:0:0:root:/root:/bin/bash' 'nobody:x:65534:65534:nobody:/nonexistent:/usr/sbin/nologin' \
        >"$tree/etc/passwd"
[[ -f "$tree/etc/group" ]] || printf '%s\n' 'root:x:0:' 'nogroup:x:65534:' >"$tree/etc/group"
# awk is a name the alternatives system gives when mawk is configured.
[[ -e "$tree/usr/bin/awk" ]] || ln -s mawk "$tree/usr/bin/awk"
mkdir -p "$tree/proc" "$tree/sys" "$tree/dev" "$tree/run" "$tree/root" "$tree$here"
# Where guest.sh puts the loader's cache, which ldconfig makes when libc-bin
# is configured: without it the loader looks for the C library in every
# hardware-capability folder first.
touch "$tree/etc/ld.so.cache"

cmake -S "$here" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$here/cmake/linux-cross.cmake" -DPHYSMEM_ARCH="$arch" \
    -DPHYSMEM_RUN_NATIVELY=ON -DPHYSMEM_TIMEOUT_FACTOR=8 -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DPHYSMEM_WERROR="${CI:-}" >/dev/null
cmake --build "$build" --parallel "$(nproc)" >"$build/build.log" 2>&1 || { tail -n 30 "$build/build.log" >&2; exit 1; }
compiler=$(sed -n 's/^set(CMAKE_CXX_COMPILER "\(.*\)")$/\1/p' "$build"/CMakeFiles/*/CMakeCXXCompiler.cmake)

# The initramfs: our init and the modules 9p needs over virtio, each after
# those it depends on (the .ko's own depends= list), the ones built into
# this kernel left out.
initramfs=$build/initramfs
rm -rf "$initramfs"
mkdir -p "$initramfs/modules" "$initramfs/dev"
"$compiler" -static -O2 -o "$initramfs/init" "$here/tests/kernel/init.cpp"
mknod "$initramfs/dev/console" c 5 1
modules=$(find "$tree/lib/modules" -mindepth 1 -maxdepth 1 -type d | head -n 1)
add_module() {  # NAME
    local file dependency
    [[ -e "$initramfs/modules/$1.ko" ]] && return 0
    file=$(find "$modules/kernel" -name "$1.ko" -print -quit)
    [[ -n "$file" ]] || return 0
    for dependency in $(grep -a -o 'depends=[a-z0-9_,-]*' "$file" | head -n 1 | cut -d= -f2 | tr ',' ' '); do
        add_module "$dependency"
    done
    cp "$file" "$initramfs/modules/$1.ko"
    echo "$1.ko" >>"$initramfs/modules/order"
}
# overlay: the tests that hide /proc mount one over /usr.
for module in virtio virtio_ring virtio_pci 9pnet_virtio 9p overlay; do add_module "$module"; done
(cd "$initramfs" && find . | cpio -o -H newc --quiet | gzip -1) >"$build/initramfs.gz"

echo "run.sh: booting $arch's kernel $(basename "$modules")" >&2
status=0
# No network card nor display: the guest needs neither, nor their ROMs
# (ipxe-qemu's, seabios'), which qemu only recommends.
timeout 3600 "${machine[@]}" -m 1536 -smp 4 -nographic -vga none -nic none -no-reboot \
    -kernel "$tree/boot/$image-$(basename "$modules")" -initrd "$build/initramfs.gz" \
    -append "console=$console panic=-1 quiet project=$here -- /bin/bash $here/tests/kernel/guest.sh $build $*" \
    -fsdev local,id=tree,path="$tree",security_model=none,readonly=on -device "$nine,fsdev=tree,mount_tag=tree" \
    -fsdev local,id=project,path="$here",security_model=none -device "$nine,fsdev=project,mount_tag=project" \
    </dev/null >"$log" 2>&1 || status=$?
tr -d '\r' <"$log" | grep -E '^guest: |^init: |tests passed|FAIL|\*\*\*(Failed|Timeout|Skipped|Not Run)|skipped' >&2 || true
echo "run.sh: $arch took $(($(date +%s) - start)) s; the console is in $log" >&2
if ((status != 0)); then
    tr -d '\r' <"$log" | tail -n 20 >&2
    echo "run.sh: qemu ended with status $status" >&2
    exit 1
fi
result=$(tr -d '\r' <"$log" | sed -n 's/^guest: ctest ended with status \([0-9]*\)$/\1/p')
[[ -n "$result" ]] || { echo "run.sh: the tests did not run to the end" >&2; exit 1; }
exit "$result"
