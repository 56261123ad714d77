# The terminal line in the user's language: the program's own words from its
# catalogs, the system's reason from the C library's, the title unchanged.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/languages.sh"

make_locales de_DE.UTF-8 fr_FR.UTF-8 es_ES.UTF-8 ja_JP.UTF-8
# A locale that is not installed: Italian, which the C library speaks, in a
# country no system has a locale for. glibc searches its own folder after
# LOCPATH, so an Italian locale of the machine's would be found.
missing=it_XX.UTF-8
in_locale "$missing"
[[ "$("${locale_prefix[@]}" locale 2>&1 >/dev/null)" == *"Cannot set LC_ALL"* ]] ||
    fail "$missing is a locale on this machine"
mkdir -p "$WORK/directory/zof" "$WORK/full"
ln -s /dev/full "$WORK/full/zof"

# locale | folder | extra environment | the line, byte for byte
cases=(
    "de_DE.UTF-8|directory||21 - physmem: „zof“ kann nicht zum Schreiben geöffnet werden: Ist ein Verzeichnis"
    "de_DE.UTF-8|full||28 - physmem: In „zof“ kann nicht geschrieben werden: Auf dem Gerät ist kein Speicherplatz mehr verfügbar"
    "fr_FR.UTF-8|directory||21 - physmem: Impossible d’ouvrir « zof » en écriture: est un dossier"
    "es_ES.UTF-8|directory||21 - physmem: No se puede abrir «zof» para escritura: Es un directorio"
    "ja_JP.UTF-8|directory||21 - physmem: 「zof」を書き込み用に開けません: ディレクトリです"
    "$missing|directory||21 - physmem: Cannot open \"zof\" for output: Is a directory"
    "de_DE.UTF-8|directory|LC_ALL=C|21 - physmem: Cannot open \"zof\" for output: Is a directory"
    "de_DE.UTF-8|directory|LANGUAGE=fr|21 - physmem: Impossible d’ouvrir « zof » en écriture: est un dossier"
)
for case in "${cases[@]}"; do
    IFS='|' read -r name folder extra line <<<"$case"
    in_locale "$name"
    run_in "$WORK/$folder" "${locale_prefix[@]}" $extra
    what="$name${extra:+ $extra}, $folder"
    expect_eq "$what: status" "$status" 1
    expect_eq "$what: stdout" "$out" ""
    printf '%s\n' "$line" >"$WORK/expected"
    cmp -s "$WORK/err" "$WORK/expected" || fail "$what: stderr [$err], expected [$line]"
    iconv -f UTF-8 -t UTF-8 "$WORK/err" >/dev/null 2>&1 || fail "$what: stderr is not valid UTF-8"
done

# A run that writes zof sets up no language: it opens no catalog and no locale
# data, only the loader's cache, the C runtime's libraries and zof itself. The figure is
# the same in every locale.
command -v strace >/dev/null || { fail "strace is not installed"; finish; }
if [[ -n "${PHYSMEM_EMULATOR:-}" ]]; then
    echo "skipped: the files a successful run opens (strace sees $PHYSMEM_EMULATOR's own)"
    finish
    exit 0
fi
mkdir "$WORK/success"
in_locale de_DE.UTF-8
# A preloaded library (faketime's, eatmydata's) and its search path would
# show files of their own.
(cd "$WORK/success" && env -u LD_PRELOAD -u LD_LIBRARY_PATH "${locale_prefix[@]}" strace -f -qq -e trace=open,openat,openat2 \
    -o "$WORK/strace.log" "$PHYSMEM")
expect_eq "success in German: zof" "$(od -An -c "$WORK/success/zof" | tr -s ' ')" \
    "$(printf '%s' "$(expected_figure)" | od -An -c | tr -s ' ')"
opened=$(sed -n 's/^[0-9]* *open[a-z0-9]*([^"]*"\([^"]*\)".*/\1/p' "$WORK/strace.log")
[[ -n "$opened" ]] || fail "strace saw no file opened: $(cat "$WORK/strace.log")"
while read -r path; do
    # The C runtime's own libraries differ by compiler (clang's programs add
    # libm); no catalog, locale or character set is a shared library.
    [[ "$path" == /etc/ld.so.cache || "$path" =~ ^/(usr/)?lib/[^/]+/lib[a-z]+\.so\.[0-9]+$ || "$path" == zof ]] ||
        fail "a successful run in German opened $path"
done <<<"$opened"

finish
