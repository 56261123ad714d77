# A successful run: the figure in "zof" of the working directory, nothing else.
source "$(dirname "$0")/lib.sh"

figure=$(expected_figure)

mkdir "$WORK/first"
check_writes_and_replaces "$WORK/first"

# Started elsewhere, the file lands in the working directory, not beside the
# program.
mkdir "$WORK/elsewhere" "$WORK/bin"
cp "$PHYSMEM" "$WORK/bin/physmem"
PHYSMEM="$WORK/bin/physmem" run_in "$WORK/elsewhere"
expect_eq "other directory status" "$status" 0
expect_eq "other directory file" "$(cat "$WORK/elsewhere/zof" 2>/dev/null)" "$figure"
[[ ! -e "$WORK/bin/zof" ]] || fail "zof was written beside the program"

# Even with a display at hand, a run that shows no box loads no GUI library.
mkdir "$WORK/libs"
(cd "$WORK/libs" && DISPLAY=:99 LD_DEBUG=libs "$PHYSMEM" 2>"$WORK/libs.log")
loaded=$(sed -n 's/.*calling init: //p' "$WORK/libs.log" | xargs -r -n1 basename | sort | tr '\n' ' ')
[[ "$loaded" == *libc.so.6* ]] || fail "no C library among the libraries initialised: [$loaded]"
# Which C runtime pieces load depends on the compiler; no GUI library may.
gui='lib(gtk|gdk|gio|gobject|glib|pango|cairo|atk|X11|xcb|wayland)'
[[ ! "$loaded" =~ $gui ]] || fail "a GUI library initialised on success: [$loaded]"

finish
