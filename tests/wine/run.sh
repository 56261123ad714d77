#!/usr/bin/env bash
# Runs a Windows program under Wine: run.sh PROGRAM.exe [ARGS...]
# Each test runs in a Wine prefix of its own, $WINE_PREFIX_ROOT/$WINE_PREFIX_NAME
# (the build sets both), made on first use as a hard-linked copy of one
# template prefix, so runs neither share state with each other nor touch the
# user's own ~/.wine.
set -euo pipefail
program=$1
shift
root=${WINE_PREFIX_ROOT:?the build folder for Wine prefixes is not set}
name=${WINE_PREFIX_NAME:-$(basename "$program" .exe)}
export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

mkdir -p "$root"
(
    flock 9
    if [[ ! -d "$root/template" ]]; then
        rm -rf "$root/template.new"  # left by a run that was stopped
        WINEPREFIX="$root/template.new" wineboot -i >"$root/template.log" 2>&1
        WINEPREFIX="$root/template.new" wineserver -w
        mv "$root/template.new" "$root/template"
    fi
    [[ -d "$root/$name" ]] || cp -al "$root/template" "$root/$name"
) 9>"$root/.lock"

export WINEPREFIX=$root/$name
exec wine "$program" "$@"
