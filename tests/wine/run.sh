#!/usr/bin/env bash
# Runs a Windows program under Wine: run.sh PROGRAM.exe [ARGS...]
# Each test runs in a Wine prefix of its own, $WINE_PREFIX_ROOT/$WINE_PREFIX_NAME
# (the build sets both), made on first use as a hard-linked copy of one
# template prefix, its registry copied, so runs neither share state with each
# other nor touch the user's own ~/.wine.
#
# WINE_AS_USER=NAME: started as root, the program runs as that ordinary user
# instead, in a prefix and home of that user's own (Wine refuses a prefix
# another user owns). Root passes every permission check, so a read-only file
# would be written; as anyone else it is refused as on Windows. The user's
# prefix is made afresh by wineboot: a copy of root's would keep root's
# profile.
# WINE_RELAY=DLL.Function;...: Wine traces each call to those functions and
# its result on standard error ("Call user32.MessageBoxW(...,00000030)").
set -euo pipefail
# wine_missing: the package this machine lacks to run a 32-bit Windows
# program (its package could not be had here), or nothing. Debian's wine
# installs with its 64-bit half alone, and runs a 32-bit prefix only with
# wine32:i386 beside it: without it, wineboot fails and unstable has no
# wineserver at all.
# shellcheck source=../../scripts/packages.sh
source "$(dirname "$0")/../../scripts/packages.sh"
wine_missing() {
    command -v wine >/dev/null || { echo wine; return; }
    command -v dpkg-query >/dev/null || return 0
    installed wine32:i386 || echo wine32:i386
}
# run.sh --missing: says what wine_missing says, and runs nothing.
[[ "${1:-}" != --missing ]] || { wine_missing; exit 0; }
# Without it nothing can run: status 77, which ctest counts as skipped.
lacking=$(wine_missing)
[[ -z "$lacking" ]] || { echo "skipped: $(basename "$1") under Wine ($lacking is not installed)"; exit 77; }
program=$1
shift
root=${WINE_PREFIX_ROOT:?the build folder for Wine prefixes is not set}
name=${WINE_PREFIX_NAME:-$(basename "$program" .exe)}
# The boxes go to an X server (Xvfb) or to none. Where X cannot be had, Wine 10
# tries its Wayland driver next, and libwayland, finding no session, says so
# on standard error: that driver is left out.
export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winewayland.drv="
# wineserver, which unstable's wine leaves out of PATH, beside its wine.
wineserver=$(command -v wineserver || true)
for candidate in /usr/lib/wine/wineserver /usr/lib/*/wine/wineserver; do
    [[ -n "$wineserver" ]] && break
    [[ -x "$candidate" ]] && wineserver=$candidate
done
[[ -n "$wineserver" ]] || { echo "run.sh: no wineserver found" >&2; exit 1; }

as_user=()
if [[ -n ${WINE_AS_USER:-} ]] && ((EUID == 0)); then
    as_user=(setpriv --reuid="$WINE_AS_USER" --regid="$(id -gn "$WINE_AS_USER")" --clear-groups)
    name=$name.$WINE_AS_USER
    # A build folder the user cannot enter (a clone in root's 0700 home): the
    # user's prefix and home go into a folder of the temporary directory kept
    # for this build folder, and the program runs from a copy there.
    if ! "${as_user[@]}" test -x "$(dirname "$root")"; then
        root=${TMPDIR:-/tmp}/physmem-wine.$(printf '%s' "$root" | md5sum | cut -c1-16)
        mkdir -p "$root"
        [[ -O "$root" && ! -L "$root" ]] || { echo "run.sh: $root is not root's own" >&2; exit 1; }
        chmod 755 "$root"
        if [[ -f "$program" ]] && ! "${as_user[@]}" test -r "$program"; then
            mkdir -p "$root/programs"
            cp "$program" "$root/programs/"
            program=$root/programs/$(basename "$program")
            chmod 755 "$root/programs" "$program"
        fi
    fi
    export HOME=$root/$name.home
fi
export WINEPREFIX=$root/$name

mkdir -p "$root"
(
    flock 9
    if ((${#as_user[@]} > 0)); then
        if [[ ! -d "$WINEPREFIX" ]]; then
            rm -rf "$WINEPREFIX.new" "$HOME"  # left by a run that was stopped
            mkdir "$WINEPREFIX.new" "$HOME"
            chown "$WINE_AS_USER:" "$WINEPREFIX.new" "$HOME"
            WINEPREFIX=$WINEPREFIX.new "${as_user[@]}" wineboot -i >"$WINEPREFIX.log" 2>&1
            WINEPREFIX=$WINEPREFIX.new "${as_user[@]}" "$wineserver" -w
            mv "$WINEPREFIX.new" "$WINEPREFIX"
        fi
    else
        if [[ ! -d "$root/template" ]]; then
            rm -rf "$root/template.new"  # left by a run that was stopped
            WINEPREFIX="$root/template.new" wineboot -i >"$root/template.log" 2>&1
            WINEPREFIX="$root/template.new" "$wineserver" -w
            mv "$root/template.new" "$root/template"
        fi
        if [[ ! -d "$WINEPREFIX" ]]; then
            rm -rf "$WINEPREFIX.new"  # left by a run that was stopped
            cp -al "$root/template" "$WINEPREFIX.new"
            mv "$WINEPREFIX.new" "$WINEPREFIX"
        fi
        # The registry files get copies of their own (in a prefix made before
        # too): wineserver rewrites a file with more than one link in place,
        # so every prefix, the template too, would share its half-written
        # registry with the others, and a wineserver starting meanwhile would
        # read a malformed key.
        for registry in "$WINEPREFIX"/*.reg; do
            (($(stat -c %h "$registry") == 1)) && continue
            cp -p "$registry" "$registry.own"
            mv "$registry.own" "$registry"
        done
    fi
) 9>"$root/.lock"

if [[ -n ${WINE_RELAY:-} ]]; then
    # Wine reads which calls to trace from the prefix's registry.
    "${as_user[@]}" wine reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /t REG_SZ /d "$WINE_RELAY" /f \
        >/dev/null 2>&1
    export WINEDEBUG=+relay
fi
exec "${as_user[@]}" wine "$program" "$@"
