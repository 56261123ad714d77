#!/usr/bin/env bash
# What the documentation of the sources in $2 (README.md, CONTRIBUTING.md,
# docs/*.md) and the manual page $3 tell a reader, tried:
# - every shell example (the ```sh blocks, the .EX blocks of the page's
#   EXAMPLES section) runs against the built program, in a fresh directory,
#   with physmem on the PATH, no display and de_DE.UTF-8 among the locales,
#   under sh -e and bash -e; it must end with status 0 and print nothing on
#   standard error, and a ```text block that comes next, before any other
#   block, is its output, byte for byte (2147483647 there stands for this
#   machine's figure);
# - every message the README quotes (a line "<number> - physmem: <text>") is
#   one that an example of it printed (the page's: program.manual);
# - exit status 2 is defined in the same words, once, in the README, the page,
#   the Windows README and docs/windows.md;
# - every physmem-X.Y.Z or physmem_X.Y.Z they name is version $4;
# - every link of the README leads to a file of the sources.
# shellcheck source=../program/lib.sh
source "$(dirname "$0")/../program/lib.sh"
source_dir=$(realpath "$2")
page=$3
version=$4
docs=("$source_dir/README.md" "$source_dir/CONTRIBUTING.md" "$source_dir"/docs/*.md)

mkdir "$WORK/bin"
ln -s "$PHYSMEM" "$WORK/bin/physmem"
# The README's language example runs as a user with de_DE.UTF-8 generated
# would, whatever this machine has generated.
# shellcheck source=../program/languages.sh
source "$(dirname "$0")/../program/languages.sh"
make_locales de_DE.UTF-8

# Writes each example of a document into $WORK/examples/<name>.<n>.sh, and
# the output it shows, if any, into <name>.<n>.out.
mkdir "$WORK/examples"
for doc in "${docs[@]}"; do
    awk -v out="$WORK/examples/$(basename "$doc" .md)" '
        /^```sh$/ { n++; file = out "." n ".sh"; after_sh = 1; next }
        /^```text$/ && after_sh { file = out "." n ".out"; printf "" > file; after_sh = 0; next }
        /^```./ { after_sh = 0; in_other = 1; next }
        /^```$/ { if (in_other) in_other = 0; file = ""; next }
        file != "" { print > file }' "$doc"
done
# The page's roff escapes, turned back into what the reader sees.
awk -v out="$WORK/examples/page" '
    /^\.SH/ { in_examples = ($0 == ".SH EXAMPLES"); next }
    in_examples && /^\.EX$/ { n++; file = out "." n ".sh"; next }
    /^\.EE$/ { file = ""; next }
    file != "" { print > file }' "$page"
sed -i -e 's/\\-/-/g' -e 's/\\(dq/"/g' -e 's/\\f[BIRP]//g' -e 's/\\e/\\/g' "$WORK"/examples/page.*.sh

for doc in README page; do
    compgen -G "$WORK/examples/$doc.*.sh" >/dev/null || fail "no shell example found in the $doc"
done
compgen -G "$WORK/examples/README.*.out" >/dev/null || fail "no example of the README shows its output"

# What the reader copies is what the test runs: each line is in the page as rendered.
rendered=$(MANWIDTH=200 man -l "$page" 2>/dev/null | sed 's/^ *//')
while IFS= read -r line; do
    grep -qxF -- "$line" <<<"$rendered" || fail "page example line not in the rendered page: [$line]"
done < <(cat "$WORK"/examples/page.*.sh)

run_example() {  # shell file; sets status and err, and out to its standard output
    local dir
    dir=$(mktemp -d "$WORK/run.XXXXXX")
    set +e
    # What an example makes with mktemp stays in the test's own folder.
    (cd "$dir" && env -u DISPLAY -u WAYLAND_DISPLAY PATH="$WORK/bin:$PATH" TMPDIR="$dir" LOCPATH="$WORK/locales" "$1" -e "$2" \
        >"$WORK/out" 2>"$WORK/err")
    status=$?
    set -e
    out=$(cat "$WORK/out")
    err=$(cat "$WORK/err")
}

figure=$(expected_figure)
for example in "$WORK"/examples/*.sh; do
    shown=${example%.sh}.out
    for shell in sh bash; do
        run_example "$shell" "$example"
        name="$(basename "$example") under $shell"
        expect_eq "$name: status" "$status" 0
        expect_eq "$name: stderr" "$err" ""
        [[ "$example" != */README.* ]] || cat "$WORK/out" >>"$WORK/printed"
        if [[ -f "$shown" ]]; then
            expected=$(cat "$shown")
            expect_eq "$name: output" "$out" "${expected//2147483647/${figure# }}"
        fi
        ((status == 0)) || { echo "--- $name:" >&2; cat "$example" >&2; }
    done
done

# The README's job for scripts, saved as it says and started by its crontab
# line's command as cron starts it: sh -c, cron's environment, physmem where
# cmake --install puts it. It prints the figure and leaves nothing in /tmp,
# both in a mount namespace of the test's own.
block_after() {  # HEADING-REGEX FENCE: the first FENCE block after that line of the README
    awk -v heading="$1" -v fence="$2" '$0 ~ heading { want = 1; next } want && $0 == fence { inside = 1; next }
        inside && /^```$/ { exit } inside' "$source_dir/README.md"
}
namespace=(unshare -rm)
((EUID != 0)) || namespace=(unshare -m)
home=$WORK/home
mkdir "$home" "$WORK/local-bin"
# A copy, not a link: the program may lie under the /tmp the job gets anew.
cp "$PHYSMEM" "$WORK/local-bin/physmem"
block_after '^## From a script$' '```sh' >"$home/physmem-job.sh"
grep -q physmem "$home/physmem-job.sh" || fail "no job in the README's From a script"
crontab_line=$(block_after 'crontab -e' '```shell')
[[ "$crontab_line" =~ ^([^ ]+ ){5}(.+)$ ]] || fail "no crontab line in the README: [$crontab_line]"
job=${BASH_REMATCH[2]:-false}
if ! "${namespace[@]}" true 2>/dev/null; then
    skip "the job under cron" "no mount namespace here"
else
    set +e
    # sh -c's $0, $1 and $2: the folder that holds the program, the home
    # folder (at /mnt, outside the new /tmp), the job's command.
    # shellcheck disable=SC2016 # expanded by that shell
    cron_out=$(timeout 60 "${namespace[@]}" sh -c 'mount --bind "$0" /usr/local/bin && mount --bind "$1" /mnt &&
        mount -t tmpfs tmpfs /tmp && cd /mnt && env -i PATH=/usr/bin:/bin HOME=/mnt LOGNAME=root SHELL=/bin/sh \
        /bin/sh -c "$2" && find /tmp -mindepth 1' "$WORK/local-bin" "$home" "$job" 2>"$WORK/cron.err")
    cron_status=$?
    set -e
    expect_eq "the job under cron: status" "$cron_status" 0
    expect_eq "the job under cron: stderr" "$(cat "$WORK/cron.err")" ""
    expect_eq "the job under cron: what it printed and left in /tmp" "$cron_out" "${figure# } bytes"
fi

# A reader runs the README from the top: an example that speaks in a locale
# (LC_ALL=, LANG=, LC_MESSAGES=) comes after the command that generates it.
awk '/^```sh$/ { inside = 1; next } /^```/ { inside = 0 }
     /localedef / { for (i = 1; i <= NF; i++) generated[$i] = 1 }
     inside { while (match($0, /(LC_ALL|LANG|LC_MESSAGES)=[a-z][a-z]_[A-Z][A-Z][^ ]*/)) {
                  locale = substr($0, RSTART, RLENGTH); sub(/^[A-Z_]*=/, "", locale)
                  if (!(locale in generated)) print NR ": " locale
                  $0 = substr($0, RSTART + RLENGTH) } }' "$source_dir/README.md" >"$WORK/ungenerated"
expect_eq "README examples in a locale not generated before them" "$(cat "$WORK/ungenerated")" ""

# The runner itself must fail an example that stops at zof's missing line end.
printf '%s\n' 'physmem && read -r bytes < zof && echo "$bytes"' >"$WORK/unterminated.sh"
run_example sh "$WORK/unterminated.sh"
expect_eq "an example that reads zof with a bare read: status" "$status" 1

# Every message the README quotes is one the program printed.
touch "$WORK/printed"
quoted='^-?[0-9]+ - physmem: '
{ grep -hE "$quoted" "$source_dir/README.md" || true; } | sort -u >"$WORK/quoted"
[[ -s "$WORK/quoted" ]] || fail "no message quoted in the README"
while IFS= read -r line; do
    grep -qxF -- "$line" "$WORK/printed" || fail "quoted, but printed by no example of the README: [$line]"
done <"$WORK/quoted"

# Exit status 2, as the README's table defines it, word for word in each
# document that gives the exit status, once; compared on one line, the page
# as rendered without hyphenation.
status_2=$(sed -n 's/^| 2 | \(.*\) |$/\1/p' "$source_dir/README.md")
[[ -n "$status_2" ]] || fail "the README's table defines no exit status 2"
one_line() { tr -s ' \n' '  '; }
for doc in README.md page docs/README-windows.txt docs/windows.md; do
    if [[ "$doc" == page ]]; then
        text=$(MANWIDTH=80 man --nh --nj -l "$page" 2>/dev/null | one_line)
    else
        text=$(one_line <"$source_dir/$doc")
    fi
    rest=${text#*"$status_2"}
    [[ "$rest" != "$text" ]] || fail "$doc does not define exit status 2 as the README does: [$status_2]"
    [[ "$rest" != *"$status_2"* ]] || fail "$doc defines exit status 2 twice"
done

# Release file names, in every document and the page.
named=$(grep -ohE 'physmem[-_][0-9]+\.[0-9]+\.[0-9]+' "${docs[@]}" "$page" | sort -u | tr '\n' ' ')
[[ -n "$named" ]] || fail "no document names a release file"
for name in $named; do
    expect_eq "a release file the documentation names" "${name:8}" "$version"
done

# The README's links and pictures, relative to it; code is no link.
awk '/^```/ { code = !code; next } !code { gsub(/`[^`]*`/, ""); print }' "$source_dir/README.md" |
    grep -oE '\]\([^)]+\)' | sed -E 's/^\]\((.*)\)$/\1/' | grep -vE '^[a-z]+:|^#' >"$WORK/links" || true
[[ -s "$WORK/links" ]] || fail "no link found in README.md"
while IFS= read -r target; do
    [[ -e "$source_dir/${target%%#*}" ]] || fail "README.md links to $target, which is not in the sources"
done <"$WORK/links"

finish
