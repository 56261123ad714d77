# shellcheck shell=bash
# check_readme_picture PNG: the README's picture of the box,
# docs/warning-box.png, shows what the box shows now, whose picture (frame and
# title bar included) the box test has just kept in PNG: the program's own
# icon in the title bar, where the window manager draws it (the board's
# green; a generic icon has none), the title and the text. The README's copy
# is made on Debian 12, so it is compared by what it shows, not pixel by
# pixel with a box of another release's fonts. Source it after lib.sh.
readme_picture=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/docs/warning-box.png

# green_pixels PNG: the pixels of the title bar's left end, where the icon
# stands, whose green outweighs their red and blue, as the board's does.
green_pixels() {
    convert "$1" -crop 24x24+0+0 +repage -depth 8 txt:- |
        sed -n 's/^[0-9]*,[0-9]*: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' |
        awk '$2 > $1 + 30 && $2 > $3 + 10 { n++ } END { print n + 0 }'
}

check_readme_picture() {
    local live shown text
    live=$(green_pixels "$1")
    shown=$(green_pixels "$readme_picture")
    ((live > 20)) || { fail "the box's picture $1 has no green icon in its title bar ($live pixels): nothing to compare"; return; }
    ((shown > 20)) || fail "docs/warning-box.png is stale: no program icon in its title bar ($shown green pixels, the box $live); copy $1 over it"
    convert "$readme_picture" -resize 200% "$WORK/readme-ocr.png"
    text=$(tesseract "$WORK/readme-ocr.png" - 2>/dev/null | sed 's/[“”]/"/g')
    [[ "$text" == *'21 - physmem'* && "$text" == *'Cannot open "zof" for output: Is a directory'* ]] ||
        fail "docs/warning-box.png does not show the box's title and text: read [$text]"
}
