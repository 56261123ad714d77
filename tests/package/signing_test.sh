#!/usr/bin/env bash
# physmem.exe signed by the build: the sources $2, configured with the
# windows preset, a throw-away self-signed certificate made here and a home
# page and bug address, give a physmem.exe with two Authenticode signatures,
# SHA-1 first and SHA-256 nested in it, that osslsigncode verifies against
# that certificate (and against no other), each with the program's name, its
# home page and the release's signing time; the version information and
# README.txt name the home page and the bug address; with the signatures
# removed it is the unsigned program under test ($1), byte for byte; the zip
# carries the signed file; signing again gives the same bytes, and a signing
# that fails leaves no program behind.
# shellcheck source=../program/lib.sh
source "$(dirname "$0")/../program/lib.sh"
src=$(realpath "$2")

# throw_away_certificate NAME: NAME.pem and NAME.key in $WORK, self-signed,
# for code signing.
throw_away_certificate() {
    openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=physmem test $1" \
        -addext extendedKeyUsage=codeSigning -keyout "$WORK/$1.key" -out "$WORK/$1.pem" 2>"$WORK/openssl.log" ||
        { cat "$WORK/openssl.log" >&2; fail "openssl could not make a certificate"; finish; }
}
# check_signatures LOG URL: the two signatures of osslsigncode's report LOG,
# SHA-1 first and SHA-256 nested, both verified, each with the program's
# name, the release's signing time and URL as its home page (none if empty).
check_signatures() {
    local log=$1 url=$2 index line
    # Each signature's report, from its "Signature Index" line to the next one.
    for index in 0 1; do
        awk -v index_line="Signature Index: $index" '/^Signature Index: / { on = index($0, index_line) == 1 } on' \
            "$log" >"$WORK/signature-$index.log"
    done
    expect_eq "the first signature's digest" "$(grep -m1 'Message digest algorithm  :' "$WORK/signature-0.log")" \
        'Message digest algorithm  : SHA1'
    expect_eq "the nested signature's digest" "$(grep -m1 'Message digest algorithm  :' "$WORK/signature-1.log")" \
        'Message digest algorithm  : SHA256'
    for index in 0 1; do
        for line in 'Signature verification: ok' 'Text description: physmem' 'Signing time: Dec 18 10:00:00 2026 GMT'; do
            grep -qF "$line" "$WORK/signature-$index.log" || fail "signature $index lacks '$line'"
        done
        expect_eq "signature $index: its URL" "$(grep 'URL description' "$WORK/signature-$index.log" || true)" \
            "${url:+	URL description: $url}"
    done
    grep -qx 'Number of verified signatures: 2' "$log" ||
        fail "not two signatures verified: $(grep 'Number of' "$log")"
}

throw_away_certificate signer
throw_away_certificate stranger

# The build under test may be signed itself; its unsigned/ copy is then the
# file as linked.
unsigned=$PHYSMEM
[[ ! -f "$(dirname "$PHYSMEM")/unsigned/physmem.exe" ]] || unsigned=$(dirname "$PHYSMEM")/unsigned/physmem.exe
# Without a signature the header's certificate table is empty.
security=$(TZ=UTC i686-w64-mingw32-objdump -p "$unsigned" | awk '/Security Directory/ { print $3, $4 }')
expect_eq "the unsigned build's certificate table" "$security" "00000000 00000000"

# Half a configuration is refused, not taken for no signing.
if (cd "$src" && cmake --preset windows -B "$WORK/half" -DBUILD_TESTING=OFF -DPHYSMEM_SIGN_CERT="$WORK/signer.pem") \
    >"$WORK/half.log" 2>&1; then
    fail "configured with a certificate and no key"
fi
grep -q 'PHYSMEM_SIGN_KEY must name an existing file' "$WORK/half.log" ||
    fail "no word of the missing key: $(tail -n 5 "$WORK/half.log")"

build=$WORK/build
start=$(date +%s.%N)
(cd "$src" && cmake --preset windows -B "$build" -DBUILD_TESTING=OFF \
    -DPHYSMEM_SIGN_CERT="$WORK/signer.pem" -DPHYSMEM_SIGN_KEY="$WORK/signer.key" &&
    cmake --build "$build" --target physmem) >"$WORK/build.log" 2>&1 ||
    { tail -n 30 "$WORK/build.log" >&2; fail "the signed build"; finish; }
echo "signed build: $(awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { printf "%.1f", e - s }') s" >&2
signed=$build/physmem.exe

osslsigncode verify -CAfile "$WORK/signer.pem" -in "$signed" >"$WORK/verify.log" 2>&1 ||
    { cat "$WORK/verify.log" >&2; fail "osslsigncode verify against the signer's certificate"; }
check_signatures "$WORK/verify.log" ""
if osslsigncode verify -CAfile "$WORK/stranger.pem" -in "$signed" >"$WORK/stranger.log" 2>&1; then
    fail "the signature verifies against a certificate that did not sign it"
fi

osslsigncode remove-signature -in "$signed" -out "$WORK/removed.exe" >"$WORK/remove.log" 2>&1 ||
    { cat "$WORK/remove.log" >&2; fail "osslsigncode remove-signature"; }
cmp "$WORK/removed.exe" "$unsigned" || fail "without its signature the signed build is not the unsigned one"
cmp "$build/unsigned/physmem.exe" "$unsigned" || fail "unsigned/physmem.exe is not the unsigned build"
[[ -x "$signed" ]] || fail "the signed physmem.exe lost its execute bits"

(cd "$build" && cpack -G ZIP -B "$WORK/pkg") >"$WORK/cpack.log" 2>&1 ||
    { cat "$WORK/cpack.log" >&2; fail "cpack -G ZIP"; finish; }
unzip -q "$WORK"/pkg/physmem-*-win32.zip physmem.exe -d "$WORK/unzipped"
cmp "$WORK/unzipped/physmem.exe" "$signed" || fail "the zip does not carry the signed physmem.exe"

# Linked and signed again: the same bytes, the signing time being the release's.
cp "$signed" "$WORK/first.exe"
rm "$signed"
cmake --build "$build" --target physmem >"$WORK/again.log" 2>&1 ||
    { tail -n 20 "$WORK/again.log" >&2; fail "the signed build, linked again"; }
cmp "$signed" "$WORK/first.exe" || fail "two signings of the same program differ"

# A signing that fails (a key the certificate does not hold) leaves no
# physmem.exe, so that the next build does not take an unsigned one for done.
cmake "$build" -DPHYSMEM_SIGN_KEY="$WORK/stranger.key" >"$WORK/stranger-config.log" 2>&1 ||
    fail "configuring with the other key"
rm "$signed"
for attempt in first second; do
    if cmake --build "$build" --target physmem >"$WORK/stranger-build.log" 2>&1; then
        fail "the $attempt build with a key that does not match the certificate succeeded"
    fi
    [[ ! -e "$signed" ]] || fail "a failed signing left a physmem.exe behind ($attempt build)"
done
grep -q 'osslsigncode could not sign' "$WORK/stranger-build.log" ||
    fail "no word of the failed signing: $(tail -n 5 "$WORK/stranger-build.log")"

# Configured with a home page and a bug address: the signatures, the version
# information (its Comments) and README.txt name them.
homepage=https://physmem.test/home
bugs=bugs@physmem.test
cmake "$build" -DPHYSMEM_SIGN_KEY="$WORK/signer.key" -DPHYSMEM_HOMEPAGE_URL="$homepage" \
    -DPHYSMEM_BUG_ADDRESS="$bugs" >"$WORK/addresses.log" 2>&1 &&
    cmake --build "$build" --target physmem >>"$WORK/addresses.log" 2>&1 ||
    { tail -n 20 "$WORK/addresses.log" >&2; fail "the signed build with addresses"; finish; }
osslsigncode verify -CAfile "$WORK/signer.pem" -in "$signed" >"$WORK/verify.log" 2>&1 ||
    { cat "$WORK/verify.log" >&2; fail "osslsigncode verify, with addresses"; }
check_signatures "$WORK/verify.log" "$homepage"
# The version information is resource type 16, in UTF-16: each string apart.
wrestool -x --raw -t 16 "$signed" | iconv -f UTF-16LE -t UTF-8 -c | tr -c '[:print:]' '\n' | grep -a . \
    >"$WORK/version.txt" || true
expect_eq "the version information's Comments" "$(grep -A1 -x Comments "$WORK/version.txt" | tail -n 1)" \
    "physmem: home page $homepage; bugs to $bugs"
expect_eq "README.txt: reporting a problem" \
    "$(sed -n '/^Reporting a problem/,/^Files/p' "$build/README.txt" | tr -d '\r' | sed '1,2d;$d')" \
    "Report a bug to $bugs,
with what the box or the line said and the exit status.
physmem's home page: $homepage"

finish
