#!/usr/bin/env bash
# physmem.exe signed by the build: the sources $2, configured with the
# windows preset and a throw-away self-signed certificate made here, give a
# physmem.exe with an Authenticode signature that osslsigncode verifies
# against that certificate (and against no other), with the program's name,
# its URL, SHA-256 and the release's signing time; with the signature removed
# it is the unsigned program under test ($1), byte for byte; the zip carries
# the signed file; signing again gives the same bytes, and a signing that
# fails leaves no program behind.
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
for line in 'Signature verification: ok' 'Message digest algorithm  : SHA256' 'Text description: physmem' \
    'URL description: https://example.org/physmem' 'Signing time: Dec 18 10:00:00 2026 GMT'; do
    grep -qF "$line" "$WORK/verify.log" || fail "the signature lacks '$line'"
done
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

finish
