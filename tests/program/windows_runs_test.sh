# physmem.exe under Wine: the figure Wine reports in "zof", replaced on each
# run. $2 is the Wine runner.
source "$(dirname "$0")/lib.sh"
wine_run=$(realpath "$2")

mkdir "$WORK/first"
check_writes_and_replaces "$WORK/first" "$wine_run"

# A German user gets the same figure: nothing in it depends on the locale.
source "$(dirname "$0")/languages.sh"
make_locales de_DE.UTF-8
in_locale de_DE.UTF-8
mkdir "$WORK/german"
check_writes_and_replaces "$WORK/german" "${locale_prefix[@]}" "$wine_run"

finish
