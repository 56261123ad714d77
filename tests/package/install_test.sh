#!/usr/bin/env bash
# cmake --install of the build folder $2 into a fresh prefix: the program, its
# manual page, its catalogs and its icon land there, the installed program runs and
# speaks German to a German user, and the page lints clean with groff and
# mandoc.
# shellcheck source=../program/lib.sh
source "$(dirname "$0")/../program/lib.sh"
build=$(realpath "$2")
version=$3
prefix=$WORK/prefix

cmake --install "$build" --prefix "$prefix" >"$WORK/install.log" 2>&1 || fail "cmake --install: $(cat "$WORK/install.log")"
[[ -x "$prefix/bin/physmem" ]] || fail "no $prefix/bin/physmem"
page=$prefix/share/man/man1/physmem.1
[[ -f "$page" ]] || fail "no $page"

mkdir "$WORK/run"
PHYSMEM="$prefix/bin/physmem" run_in "$WORK/run"
expect_eq "installed program: status" "$status" 0
expect_eq "installed program: zof" "$(cat "$WORK/run/zof" 2>/dev/null)" "$(expected_figure)"

# The user's guide the page names, and the pictures it shows beside it.
guide=$prefix/share/doc/physmem/README.md
if [[ -f "$guide" ]]; then
    pictures=$(grep -oE '!\[[^]]*\]\([^)]+\)' "$guide" | sed -E 's/.*\((.*)\)$/\1/')
    [[ -n "$pictures" ]] || fail "the installed README shows no picture"
    for picture in $pictures; do
        [[ -f "$(dirname "$guide")/$picture" ]] || fail "the installed README shows $picture, which is not installed"
    done
else
    fail "no $guide"
fi
# The files the README says an install leaves, brace lists expanded, are the
# files it left, and no others.
listed=$(awk '/^It installs these files under the prefix:$/ { want = 1; next }
              want && /^```text$/ { inside = 1; next }
              inside && /^```$/ { exit }
              inside' "$guide" 2>/dev/null)
[[ "$listed" =~ ^[A-Za-z0-9_.,/{}\ $'\n'-]+$ ]] || fail "no list of installed files in the README: [$listed]"
eval "expanded=($listed)"
# shellcheck disable=SC2154 # set by the eval
expect_eq "the installed files the README lists" "$(printf '%s\n' "${expanded[@]}" | sort)" \
    "$(cd "$prefix" && find . -type f -printf '%P\n' | sort)"

# The README's install and uninstall, run against a /usr/local as a new Debian
# machine has it (its folders, one file of another program's), leave it as
# they found it: no file of the install, no folder it made.
awk '/^To uninstall/ { want = 1; next } want && /^```shell$/ { inside = 1; next }
     inside && /^```$/ { exit } inside' "$guide" | sed -e "s|/usr/local/|$WORK/local/|g" -e 's/^sudo //' >"$WORK/uninstall.sh"
grep -q . "$WORK/uninstall.sh" || fail "no uninstall commands in the README"
mkdir -p "$WORK"/local/{bin,etc,games,include,lib,sbin,share/man,src,share/fonts}
ln -s share/man "$WORK/local/man"
: >"$WORK/local/share/fonts/other.ttf"
tree() { (cd "$1" && find . -printf '%y %P\n' | sort); }
before=$(tree "$WORK/local")
cmake --install "$build" --prefix "$WORK/local" >>"$WORK/install.log" 2>&1 || fail "cmake --install: $(cat "$WORK/install.log")"
sh -e "$WORK/uninstall.sh" >"$WORK/uninstall.log" 2>&1 || fail "the README's uninstall: $(cat "$WORK/uninstall.log")"
expect_eq "/usr/local after the README's install and uninstall" "$(tree "$WORK/local")" "$before"

# A build made without Debian's flags is hardened as a Debian build is: the
# binary as hardening-check reads it, and, since the program has no call
# whose buffer size the compiler knows, fortification in every compiler call.
hardening-check "$PHYSMEM" >"$WORK/hardening.log" 2>&1 || true
for feature in "Position Independent Executable" "Stack protected" "Read-only relocations" "Immediate binding"; do
    grep -qx " $feature: yes" "$WORK/hardening.log" ||
        fail "hardening-check $PHYSMEM: $(grep "$feature" "$WORK/hardening.log")"
done
unfortified=$(grep '"command":' "$build/compile_commands.json" | grep -v -- '-D_FORTIFY_SOURCE=[23] ' |
    grep -v -- ' -c [^ ]*/tests/' || true)
expect_eq "compiler calls without -D_FORTIFY_SOURCE" "$unfortified" ""

# The icon, the one the Windows build carries, in the hicolor theme.
icon=$prefix/share/icons/hicolor/scalable/apps/physmem.svg
cmp -s "$icon" "$(dirname "$0")/../../startup/physmem.svg" || fail "$icon is not startup/physmem.svg"
# The desktop entry of the box's application id (physmem), which gives the
# icon where the window has none of its own (Wayland), and is in no menu.
expect_bytes "the desktop entry" "$prefix/share/applications/physmem.desktop" '[Desktop Entry]
Type=Application
Name=physmem
Exec=physmem
Icon=physmem
Terminal=false
NoDisplay=true
'

# The catalogs, and the installed program finds them beside its bin/.
for language in de es fr ja; do
    [[ -f "$prefix/share/locale/$language/LC_MESSAGES/physmem.mo" ]] || fail "no catalog for $language"
done
# shellcheck source=../program/languages.sh
source "$(dirname "$0")/../program/languages.sh"
make_locales de_DE.UTF-8
in_locale de_DE.UTF-8
mkdir -p "$WORK/german/zof"
PHYSMEM="$prefix/bin/physmem" run_in "$WORK/german" "${locale_prefix[@]}"
# shellcheck disable=SC1111 # German quotation marks, as the catalog has them
expect_eq "installed program in German: stderr" "$err" \
    '21 - physmem: „zof“ kann nicht zum Schreiben geöffnet werden: Ist ein Verzeichnis'

expect_eq "groff -ww" "$(groff -ww -man -z "$page" 2>&1)" ""
expect_eq "mandoc -T lint" "$(mandoc -T lint -W warning "$page" 2>&1)" ""
expect_eq "man -l" "$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)" ""
rendered=$(MANWIDTH=80 man -l "$page" 2>/dev/null)
[[ "$rendered" == *"physmem $version"* ]] || fail "the page does not name version $version"
for section in NAME SYNOPSIS DESCRIPTION "EXIT STATUS" DIAGNOSTICS ENVIRONMENT FILES NOTES EXAMPLES \
    "REPORTING BUGS" COPYRIGHT "SEE ALSO"; do
    grep -qx -- "$section" <<<"$rendered" || fail "the page has no $section section"
done

finish
