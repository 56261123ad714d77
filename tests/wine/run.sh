#!/usr/bin/env bash
# Runs a Windows program under Wine: run.sh PROGRAM.exe [ARGS...]
# Each test runs in a Wine prefix of its own under build/windows/wine, named by
# WINE_PREFIX_NAME (default: the program's name) and made on first use as a
# hard-linked copy of one template prefix, so runs neither share state with
# each other nor touch the user's own ~/.wine.
set -euo pipefail
program=$1
shift
build=$(realpath "$(dirname "$program")")
while [[ ! -f "$build/CMakeCache.txt" && "$build" != / ]]; do build=$(dirname "$build"); done
root=$build/wine
name=${WINE_PREFIX_NAME:-$(basename "$program" .exe)}
export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

mkdir -p "$root"
(
    flock 9
    if [[ ! -d "$root/template" ]]; then
        WINEPREFIX="$root/template.new" wineboot -i >"$root/template.log" 2>&1
        WINEPREFIX="$root/template.new" wineserver -w
        mv "$root/template.new" "$root/template"
    fi
    [[ -d "$root/$name" ]] || cp -al "$root/template" "$root/$name"
) 9>"$root/.lock"

export WINEPREFIX=$root/$name
exec wine "$program" "$@"
