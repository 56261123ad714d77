# shellcheck shell=bash
# The tests that source this file set what it reads (boxes) and read what
# it sets.
# shellcheck disable=SC2034,SC2154
# Locales for the tests that run the program in another language, made with
# localedef into $WORK/locales, so the machine's own locales are never needed
# or changed. Source it after lib.sh.
need_tools localedef

# make_locales NAME...: each NAME (de_DE.UTF-8, say) from its source and
# character map, in the byte order of the program's C library, which under an
# emulator (s390x on x86-64) is not that of the machine's localedef.
make_locales() {
    local name byte_order=--little-endian
    [[ "${PHYSMEM_BYTE_ORDER:-}" != BIG_ENDIAN ]] || byte_order=--big-endian
    mkdir -p "$WORK/locales"
    for name in "$@"; do
        localedef "$byte_order" -i "${name%%.*}" -f "${name#*.}" "$WORK/locales/$name" 2>"$WORK/localedef.log" ||
            { cat "$WORK/localedef.log" >&2; fail "localedef $name"; }
    done
}

# in_locale NAME: the prefix that runs a command as a user of that locale
# would, with nothing else in the environment choosing a language or, through
# LC_CTYPE (which builders such as reprotest set), a character set.
in_locale() {
    local category
    locale_prefix=(env -u LC_ALL -u LANGUAGE)
    for category in CTYPE NUMERIC TIME COLLATE MONETARY MESSAGES PAPER NAME ADDRESS TELEPHONE MEASUREMENT \
        IDENTIFICATION; do
        locale_prefix+=(-u "LC_$category")
    done
    locale_prefix+=(LOCPATH="$WORK/locales" LANG="$1")
}

# read_picture PNG LANGUAGE: the text of a picture as tesseract reads it in
# that language, on one line.
read_picture() {
    convert "$1" -resize 200% "$WORK/ocr.png"
    tesseract "$WORK/ocr.png" - -l "$2" 2>/dev/null | tr -s ' \n' '  '
}

# check_boxes TITLE-REGEX PICTURE DIR [PREFIX...]: for each row of the array
# `boxes` ("locale|tesseract's language|phrases separated by ;"), runs the
# program in DIR as a user of that locale, dismisses its box (xvfb.sh), keeps
# its picture beside PICTURE and fails for each phrase not read in it.
check_boxes() {
    local title=$1 pictures=$2 dir=$3 box name language phrases picture text phrase
    shift 3
    # shellcheck disable=SC2154 # the caller's table
    for box in "${boxes[@]}"; do
        IFS='|' read -r name language phrases <<<"$box"
        make_locales "$name"
        in_locale "$name"
        picture=${pictures%.png}-$name.png
        dismiss_box "$title" "$picture" "$dir" "${locale_prefix[@]}" "$@"
        [[ -z "$box_status" ]] || expect_eq "$name: status after the box" "$box_status" 1
        can_read "$name: the box's text" || continue
        # tesseract spaces Japanese characters apart, and boxes wrap long
        # lines: compare without spaces.
        text=$(read_picture "$picture" "$language" | tr -d ' ')
        IFS=';' read -r -a wanted <<<"$phrases"
        for phrase in "${wanted[@]}"; do
            [[ "$text" == *"${phrase// /}"* ]] || fail "$name: no [$phrase] in the box, read [$text]"
        done
    done
}
