#!/usr/bin/env bash
# The terminal line in the user's language: the program's own words from its
# catalogs, the system's reason from the C library's, the title unchanged, all
# in the locale's character set. The catalogs are the build's, never a copy
# the machine has installed, and where /proc is not mounted the configured
# folder's. $2 is the helper that refuses sysinfo; $3 the configured catalog
# folder; $4 the folder of the catalogs the program under test reads (the
# build's share/locale, or the installed ones).
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
# shellcheck source=languages.sh
source "$(dirname "$0")/languages.sh"
deny_sysinfo=$(realpath "$2")
configured_catalogs=$3
catalogs=$(realpath "$4")

make_locales de_DE.UTF-8 fr_FR.UTF-8 es_ES.UTF-8 ja_JP.UTF-8 de_DE.ISO-8859-1 fr_FR.ISO-8859-1 ja_JP.EUC-JP
# A locale that is not installed: Italian, which the C library speaks, in a
# country no system has a locale for. glibc searches its own folder after
# LOCPATH, so an Italian locale of the machine's would be found.
missing=it_XX.UTF-8
in_locale "$missing"
[[ "$("${locale_prefix[@]}" locale 2>&1 >/dev/null)" == *"Cannot set LC_ALL"* ]] ||
    fail "$missing is a locale on this machine"
mkdir -p "$WORK/directory/zof" "$WORK/full" "$WORK/sandbox"
ln -s /dev/full "$WORK/full/zof"

# The case each folder makes: zof a directory, a full device, the memory
# query refused (the fatal report).
declare -A statuses=([directory]=1 [full]=1 [sandbox]=2)
declare -A prefixes=([directory]="" [full]="" [sandbox]="$deny_sysinfo")

# locale | folder | extra environment | the line in UTF-8, byte for byte; it
# reaches the user in the locale's character set. French has a no-break space
# (U+00A0) inside « » and before ":".
nbsp=$'\u00a0'
# shellcheck disable=SC1111 # German quotation marks, as the catalog has them
cases=(
    'de_DE.UTF-8|directory||21 - physmem: „zof“ kann nicht zum Schreiben geöffnet werden: Ist ein Verzeichnis'
    'de_DE.UTF-8|full||28 - physmem: In „zof“ kann nicht geschrieben werden: Auf dem Gerät ist kein Speicherplatz mehr verfügbar'
    "de_DE.UTF-8|sandbox||physmem: schwerwiegender Fehler 1 - physmem: Die Größe des physischen Arbeitsspeichers kann nicht gelesen werden: Die Operation ist nicht erlaubt"
    "fr_FR.UTF-8|directory||21 - physmem$nbsp: Impossible d’ouvrir «${nbsp}zof$nbsp» en écriture$nbsp: est un dossier"
    "fr_FR.UTF-8|full||28 - physmem$nbsp: Impossible d’écrire dans «${nbsp}zof$nbsp»$nbsp: Aucun espace disponible sur le périphérique"
    "fr_FR.UTF-8|sandbox||physmem$nbsp: erreur fatale 1 - physmem$nbsp: Impossible de lire la taille de la mémoire physique$nbsp: Opération non permise"
    "es_ES.UTF-8|directory||21 - physmem: No se puede abrir «zof» para escritura: Es un directorio"
    "es_ES.UTF-8|full||28 - physmem: No se puede escribir en «zof»: No queda espacio en el dispositivo"
    "es_ES.UTF-8|sandbox||physmem: error fatal 1 - physmem: No se puede leer el tamaño de la memoria física: Operación no permitida"
    "ja_JP.UTF-8|directory||21 - physmem: 「zof」を書き込み用に開けません: ディレクトリです"
    "ja_JP.UTF-8|full||28 - physmem: 「zof」に書き込めません: デバイスに空き領域がありません"
    "ja_JP.UTF-8|sandbox||physmem: 致命的なエラー 1 - physmem: 物理メモリのサイズを読み取れません: 許可されていない操作です"
    # „“ are not in Latin-1: the C library's transliteration gives »«.
    "de_DE.ISO-8859-1|directory||21 - physmem: »zof« kann nicht zum Schreiben geöffnet werden: Ist ein Verzeichnis"
    # Nor is ’, which becomes '.
    "fr_FR.ISO-8859-1|directory||21 - physmem$nbsp: Impossible d'ouvrir «${nbsp}zof$nbsp» en écriture$nbsp: est un dossier"
    "ja_JP.EUC-JP|full||28 - physmem: 「zof」に書き込めません: デバイスに空き領域がありません"
    "$missing|directory||21 - physmem: Cannot open \"zof\" for output: Is a directory"
    "de_DE.UTF-8|directory|LC_ALL=C|21 - physmem: Cannot open \"zof\" for output: Is a directory"
    "de_DE.UTF-8|directory|LANGUAGE=fr|21 - physmem$nbsp: Impossible d’ouvrir «${nbsp}zof$nbsp» en écriture$nbsp: est un dossier"
)
sandbox_refused=""
if [[ -n "${PHYSMEM_EMULATOR:-}" ]]; then
    sandbox_refused=$("$deny_sysinfo" true 2>&1) || true
    [[ "$sandbox_refused" != *"deny_sysinfo: seccomp:"* ]] ||
        skip "the fatal report's rows" "$PHYSMEM_EMULATOR refuses seccomp filters: $sandbox_refused"
fi
for case in "${cases[@]}"; do
    IFS='|' read -r name folder extra line <<<"$case"
    [[ "$folder" != sandbox || "$sandbox_refused" != *"deny_sysinfo: seccomp:"* ]] || continue
    in_locale "$name"
    read -r -a extra_environment <<<"$extra"
    read -r -a prefix <<<"${prefixes[$folder]}"
    run_in "$WORK/$folder" "${locale_prefix[@]}" "${extra_environment[@]}" "${prefix[@]}"
    what="$name${extra:+ $extra}, $folder"
    expect_eq "$what: status" "$status" "${statuses[$folder]}"
    expect_eq "$what: stdout" "$out" ""
    printf '%s\n' "$line" | iconv -f UTF-8 -t "${name#*.}" >"$WORK/expected"
    cmp -s "$WORK/err" "$WORK/expected" ||
        fail "$what: stderr [$(iconv -f "${name#*.}" -t UTF-8 "$WORK/err" 2>&1)], expected [$line]"
done

# expect_catalogs WHAT STRACE-LOG LANGUAGE...: the catalogs the traced run
# opened are the build's, one for each LANGUAGE and no other.
expect_catalogs() {
    local what=$1 log=$2 opened expected=""
    shift 2
    opened=$(sed -n 's/^[0-9]* *open[a-z0-9]*([^"]*"\([^"]*physmem\.mo\)".*= [0-9][0-9]*$/\1/p' "$log" |
        xargs -r -n1 realpath | sort)
    for language in "$@"; do expected+="$(realpath "$catalogs/$language/LC_MESSAGES/physmem.mo")"$'\n'; done
    expect_eq "$what: catalogs opened" "$opened" "$(sort <<<"${expected%$'\n'}")"
}

# The build's own catalog is the one read, whatever the machine has installed.
need_tools strace
in_locale de_DE.UTF-8
run_in "$WORK/directory" "${locale_prefix[@]}" strace -f -qq -e trace=open,openat,openat2 -o "$WORK/catalogs.log"
expect_catalogs "a German run" "$WORK/catalogs.log" de

# A file where an installed program's catalog folder would be (bin/../share/
# locale) is no catalog folder: the one beside the program is read instead.
if [[ -n "${PHYSMEM_EMULATOR:-}" ]]; then
    skip "a file in the catalogs' place" "the program under $PHYSMEM_EMULATOR is not the copy"
else
    mkdir -p "$WORK/layout/bin/share/locale/de/LC_MESSAGES" "$WORK/layout/share"
    cp "$PHYSMEM" "$WORK/layout/bin/physmem"
    : >"$WORK/layout/share/locale"
    cp "$catalogs/de/LC_MESSAGES/physmem.mo" "$WORK/layout/bin/share/locale/de/LC_MESSAGES/"
    PHYSMEM=$WORK/layout/bin/physmem run_in "$WORK/directory" "${locale_prefix[@]}"
    expect_eq "a file in the catalogs' place: stderr" "$err" \
        '21 - physmem: „zof“ kann nicht zum Schreiben geöffnet werden: Ist ein Verzeichnis'
fi

# Without /proc the program cannot see where it is: it reads the catalogs of
# the folder the build was configured to install them into, here made to
# hold the build's (an overlay in a mount namespace of the test's own). No
# catalog there gives English words.
if [[ -n "${PHYSMEM_EMULATOR:-}" ]]; then
    skip "no /proc" "$PHYSMEM_EMULATOR answers the program's /proc/self/exe itself"
elif ! command -v mount >/dev/null; then
    skip "no /proc" "mount is not installed"
elif "${own_mounts[@]}" true 2>/dev/null; then
    ancestor=$configured_catalogs
    while [[ ! -d "$ancestor" ]]; do ancestor=$(dirname "$ancestor"); done
    below=$WORK/overlay/${configured_catalogs#"$ancestor"}
    mkdir -p "$below"
    cp -r "$catalogs"/. "$below"
    # sh -c's $0 and $1: the overlay and the folder it lies over; the program
    # comes last.
    run_in "$WORK/directory" "${locale_prefix[@]}" "${own_mounts[@]}" sh -c \
        'mount -t overlay overlay -o lowerdir="$0:$1" "$1" && mount -t tmpfs none /proc && exec "$2"' \
        "$WORK/overlay" "$ancestor"
    expect_eq "no /proc, the configured catalogs: stderr" "$err" \
        '21 - physmem: „zof“ kann nicht zum Schreiben geöffnet werden: Ist ein Verzeichnis'
    # A program with no catalogs beside it reads the configured folder too.
    mkdir "$WORK/bin"
    cp "$PHYSMEM" "$WORK/bin/physmem"
    PHYSMEM=$WORK/bin/physmem run_in "$WORK/directory" "${locale_prefix[@]}" "${own_mounts[@]}" sh -c \
        'mount -t overlay overlay -o lowerdir="$0:$1" "$1" && exec "$2"' "$WORK/overlay" "$ancestor"
    expect_eq "no catalogs beside the program: stderr" "$err" \
        '21 - physmem: „zof“ kann nicht zum Schreiben geöffnet werden: Ist ein Verzeichnis'
    # The configured folder empty, if the machine has one: English words.
    # Whether the C library still finds its own catalog there depends on the
    # folder.
    hide_catalogs=true
    [[ ! -d "$configured_catalogs" ]] || hide_catalogs='mount -t tmpfs none "$0"'
    run_in "$WORK/directory" "${locale_prefix[@]}" "${own_mounts[@]}" sh -c \
        "$hide_catalogs"' && mount -t tmpfs none /proc && exec "$1"' "$configured_catalogs"
    [[ "$err" == '21 - physmem: Cannot open "zof" for output: '* ]] ||
        fail "no /proc, no catalog folder: stderr [$err]"
    expect_eq "no /proc, no catalog folder: status" "$status" 1
else
    skip "no /proc" "needs a mount namespace"
fi

# A run that writes zof sets up no language: it opens no catalog and no locale
# data, only the loader's cache, the C runtime's libraries and zof itself. The figure is
# the same in every locale.
if [[ -n "${PHYSMEM_EMULATOR:-}" ]]; then
    skip "the files a successful run opens" "strace sees $PHYSMEM_EMULATOR's own"
    finish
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
    # A coverage build also writes its counters.
    [[ -n "${PHYSMEM_COVERAGE:-}" && "$path" == *.gcda ]] && continue
    [[ "$path" == /etc/ld.so.cache || "$path" =~ ^/(usr/)?lib/[^/]+/lib[a-z]+\.so\.[0-9]+$ || "$path" == zof ]] ||
        fail "a successful run in German opened $path"
done <<<"$opened"

finish
