#!/usr/bin/env bash
# Every shell example of the README ($2, its ```sh blocks) and of the manual
# page ($3, the .EX blocks of its EXAMPLES section) runs against the built
# program: in a fresh directory, with physmem on the PATH and no display,
# under sh -e and bash -e, it must end with status 0 and print nothing on
# standard error.
# shellcheck source=../program/lib.sh
source "$(dirname "$0")/../program/lib.sh"
readme=$2
page=$3

mkdir "$WORK/bin"
ln -s "$PHYSMEM" "$WORK/bin/physmem"

# Writes each example into $WORK/examples/<doc>.<n>.sh.
mkdir "$WORK/examples"
awk -v out="$WORK/examples/README" '
    /^```sh$/ { n++; file = out "." n ".sh"; next }
    /^```/ { file = ""; next }
    file != "" { print > file }' "$readme"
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

# What the reader copies is what the test runs: each line is in the page as rendered.
rendered=$(MANWIDTH=200 man -l "$page" 2>/dev/null | sed 's/^ *//')
while IFS= read -r line; do
    grep -qxF -- "$line" <<<"$rendered" || fail "page example line not in the rendered page: [$line]"
done < <(cat "$WORK"/examples/page.*.sh)

run_example() {  # shell file; sets status and err
    local dir
    dir=$(mktemp -d "$WORK/run.XXXXXX")
    set +e
    (cd "$dir" && env -u DISPLAY -u WAYLAND_DISPLAY PATH="$WORK/bin:$PATH" "$1" -e "$2" \
        >"$WORK/out" 2>"$WORK/err")
    status=$?
    set -e
    err=$(cat "$WORK/err")
}

for example in "$WORK"/examples/*.sh; do
    for shell in sh bash; do
        run_example "$shell" "$example"
        name="$(basename "$example") under $shell"
        expect_eq "$name: status" "$status" 0
        expect_eq "$name: stderr" "$err" ""
        ((status == 0)) || { echo "--- $name:" >&2; cat "$example" >&2; }
    done
done

# The runner itself must fail an example that stops at zof's missing line end.
printf '%s\n' 'physmem && read -r bytes < zof && echo "$bytes"' >"$WORK/unterminated.sh"
run_example sh "$WORK/unterminated.sh"
expect_eq "an example that reads zof with a bare read: status" "$status" 1

finish
