#!/usr/bin/env bash
# signing.sh SIGN_SCRIPT PROGRAM: signs a copy of the Windows PROGRAM with a
# certificate made here (self-signed, in a PKCS#12 file with a password) the
# way the packaging signs, and checks the signature with osslsigncode verify
# against that certificate. Without a certificate the copy stays as it was;
# a wrong password signs nothing and fails. No timestamp: no timestamp server
# can be reached here, so TARILON_SIGN_TIMESTAMP is empty (exit 77, a skip,
# without openssl or osslsigncode).
set -euo pipefail
sign=$1 program=$2
command -v openssl >/dev/null && command -v osslsigncode >/dev/null || { echo "no openssl or osslsigncode"; exit 77; }
fail() { echo "signing.sh: $*" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
openssl req -x509 -newkey rsa:2048 -nodes -keyout key.pem -out cert.pem -days 2 \
  -subj "/CN=Tarilon test signing" -addext "extendedKeyUsage=codeSigning" 2>/dev/null
openssl pkcs12 -export -inkey key.pem -in cert.pem -out cert.p12 -passout pass:'секрет 1' 2>/dev/null
cp "$program" program.exe
cp "$program" unsigned.exe

# No certificate: nothing happens.
env -u TARILON_SIGN_PKCS12 "$sign" unsigned.exe || fail "without a certificate the script failed"
cmp -s "$program" unsigned.exe || fail "without a certificate the file changed"
! osslsigncode verify -CAfile cert.pem -in unsigned.exe >/dev/null 2>&1 || fail "an unsigned file verified"

# A wrong password: refused, the file as it was.
cp "$program" wrong.exe
! TARILON_SIGN_PKCS12=$scratch/cert.p12 TARILON_SIGN_PASSWORD=wrong TARILON_SIGN_TIMESTAMP= "$sign" wrong.exe 2>/dev/null ||
  fail "a wrong password signed"
cmp -s "$program" wrong.exe || fail "a wrong password changed the file"

# The certificate given: signed, and the signature verifies.
TARILON_SIGN_PKCS12=$scratch/cert.p12 TARILON_SIGN_PASSWORD='секрет 1' TARILON_SIGN_TIMESTAMP= "$sign" program.exe ||
  fail "signing failed"
[[ $(stat -c %a program.exe) == $(stat -c %a "$program") ]] || fail "signing changed the file's permissions"
osslsigncode verify -CAfile cert.pem -in program.exe >verify.log 2>&1 || { cat verify.log; fail "the signature does not verify"; }
grep -q "Tarilon test signing" verify.log || fail "the signature names another signer"
echo "signed, and osslsigncode verify passes: $(grep -m1 'Signature verification' verify.log)"
