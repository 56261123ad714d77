#!/usr/bin/env bash
# A C library that lacks one of the calls the program looks up by name when a
# failure is to be shown ($2, preloaded, refuses each in turn, known by the
# function the compiler binds it to; $3 is the source folder, whose
# host/libc/libc_calls.def lists them). The failure is still reported:
# without a call that sets up the language, in English; without one the box
# needs, by the line, as where no display can be reached. Never a crash.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
# shellcheck source=languages.sh
source "$(dirname "$0")/languages.sh"
lacking_call=$(realpath "$2")
sources=$(realpath "$3")

# The emulated program's loader takes the preload from the emulator, and the
# native shell that starts it must not load the foreign library itself.
preload=LD_PRELOAD
[[ -z "${PHYSMEM_EMULATOR:-}" ]] || preload=QEMU_SET_ENV=LD_PRELOAD

make_locales de_DE.UTF-8
in_locale de_DE.UTF-8
mkdir -p "$WORK/directory/zof"
english=$'21 - physmem: Cannot open "zof" for output: Is a directory\n'
german=$'21 - physmem: „zof“ kann nicht zum Schreiben geöffnet werden: Ist ein Verzeichnis\n'
found=0
# One call a line, its group first: LANGUAGE_CALL(setlocale, ...).
while read -r group call; do
    found=$((found + 1))
    expected=$german
    [[ "$group" != LANGUAGE ]] || expected=$english
    rm -f "$WORK/refused"
    run_in "$WORK/directory" "${death_watch[@]}" "${locale_prefix[@]}" DISPLAY=:9999 LACKING_CALL="$call" \
        LACKING_CALL_LOG="$WORK/refused" "$preload=$lacking_call"
    expect_no_signal_death "without $call"
    expect_eq "without $call: status" "$status" 1
    expect_bytes "without $call: stdout" "$WORK/out" ""
    expect_bytes "without $call: stderr" "$WORK/err" "$expected"
    # The case is only made if the program asked for the call, by a name
    # that finds the function its headers bind.
    grep -qx "$call" "$WORK/refused" 2>/dev/null || fail "without $call: the program never looked it up"
done < <(sed -n 's/^\([A-Z_]*\)_CALL(\([a-z_0-9]*\),.*/\1 \2/p' "$sources/host/libc/libc_calls.def")
listed=$(grep -c '^[A-Z_]*_CALL(' "$sources/host/libc/libc_calls.def")
expect_eq "calls tried of those listed" "$found" "$listed"
((found > 1)) || fail "no call listed in $sources/host/libc/libc_calls.def"

finish
