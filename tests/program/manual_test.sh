#!/usr/bin/env bash
# What the manual page $3 says the program prints, against what it prints:
# each failure line its DIAGNOSTICS quote, made as a user meets it, byte for
# byte; the fatal report's line in the page's form; and the ceiling the page
# gives the figure, on machines of that size, below it and above it ($2
# preloads a sysinfo that reports the total asked for).
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
# shellcheck source=languages.sh
source "$(dirname "$0")/languages.sh"
fake_total=$(realpath "$2")
page=$3

# The page as a reader sees it, from its roff: the example blocks' lines, and
# the text of each paragraph joined on one line.
unroff() { sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/\\(dq/"/g' -e 's/\\\[`E\]/È/g' -e 's/\\ / /g'; }
examples=$(awk '/^\.EX$/ { on = 1; next } /^\.EE$/ { on = 0 } on' "$page" | unroff)
prose=$(grep -v '^\.\(EX\|EE\|PP\|TP\|SH\|TH\)' "$page" | sed -E 's/^\.(B|I|BR|IR|RB) //' | unroff | tr '\n' ' ')

# quoted LINE...: each line is one the page quotes.
quoted() {
    local line
    for line; do grep -qxF -- "$line" <<<"$examples" || fail "the page no longer quotes [$line]"; done
}

# The lines the page gives, each made as a user would meet it; the page
# quotes no failure line but these.
directory='21 - physmem: Cannot open "zof" for output: Is a directory'
full='28 - physmem: Cannot write to "zof": No space left on device'
italian='21 - physmem: Cannot open "zof" for output: È una directory'
quoted "$directory"
while IFS= read -r line; do
    [[ "$line" == "$directory" || "$line" == "$full" || "$line" == "$italian" ]] ||
        fail "the page quotes a line no case here makes: [$line]"
done < <(grep -E '^-?[0-9]+ - physmem: ' <<<"$examples")
mkdir -p "$WORK/directory/zof" "$WORK/full"
run_in "$WORK/directory"
expect_eq "zof a folder: status" "$status" 1
expect_bytes "zof a folder: the page's line" "$WORK/err" "$directory"$'\n'
ln -s /dev/full "$WORK/full/zof"
run_in "$WORK/full"
expect_eq "a full device: status" "$status" 1
expect_bytes "a full device: the page's line" "$WORK/err" "$full"$'\n'

# The Italian user's line: the program's words in English, the C library's
# reason in Italian.
quoted "$italian"
make_locales it_IT.UTF-8
in_locale it_IT.UTF-8
run_in "$WORK/directory" "${locale_prefix[@]}"
expect_eq "an Italian user: status" "$status" 1
expect_bytes "an Italian user: the page's line" "$WORK/err" "$italian"$'\n'

# A sysinfo answered as the test asks: where the program runs under an
# emulator, the script that starts it would load the library too, and fail.
if [[ -n "${PHYSMEM_EMULATOR:-}" ]]; then
    skip "the fatal report's form and the ceiling" "the script that starts $PHYSMEM_EMULATOR would preload the library"
    finish
fi
with_total() { with_total=(env LD_PRELOAD="$fake_total" FAKE_TOTAL="$1"); }

# The fatal report, in the page's form: number and text in place of the
# words the page puts there. A system that gives no total makes it.
form=$(grep -F 'physmem: fatal error' <<<"$examples")
expect_eq "the fatal report's form" "$form" 'physmem: fatal error number - physmem: text'
with_total "0 4096"
run_in "$WORK/full" "${with_total[@]}"
expect_eq "fatal report: status" "$status" 2
expect_bytes "fatal report: the page's form" "$WORK/err" \
    $'physmem: fatal error 61 - physmem: Cannot read the physical memory size: No data available\n'

# The ceiling, as the page words it, on machines around it.
[[ "$prose" == *'stops at 2147483647 (2 GiB less one byte): a total of 2 GiB or more is written as that figure'* ]] ||
    fail "the page no longer gives the ceiling as 2147483647, for 2 GiB or more"
# total reported (units, unit size) | zof
totals=(
    "2147483646 1| 2147483646"
    "2147483647 1| 2147483647"
    "2147483648 1| 2147483647"
    "524288 4096| 2147483647"
    "1048576 4096| 2147483647"
    "4294967295 4096| 2147483647"
)
mkdir "$WORK/figure"
for row in "${totals[@]}"; do
    with_total "${row%%|*}"
    run_in "$WORK/figure" "${with_total[@]}"
    expect_eq "a total of ${row%%|*}: status" "$status" 0
    expect_bytes "a total of ${row%%|*}: zof" "$WORK/figure/zof" "${row#*|}"
done

finish
