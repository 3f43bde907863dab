#!/usr/bin/env bash
# Signs Windows programs, DLLs and installers in place with osslsigncode
# (Authenticode, SHA-256), when a certificate is given:
#   TARILON_SIGN_PKCS12      the PKCS#12 file of the certificate and its key
#   TARILON_SIGN_PASSWORD    its password (may be empty)
#   TARILON_SIGN_TIMESTAMP   the RFC 3161 timestamp server
#                            (default http://timestamp.digicert.com; empty: none)
# Without TARILON_SIGN_PKCS12 nothing is signed and the files stay as they are.
# Usage: sign-windows.sh FILE...
set -euo pipefail
[[ -n ${TARILON_SIGN_PKCS12:-} ]] || exit 0
[[ -f $TARILON_SIGN_PKCS12 ]] || { echo "sign-windows.sh: no certificate file $TARILON_SIGN_PKCS12" >&2; exit 1; }
command -v osslsigncode >/dev/null || { echo "sign-windows.sh: osslsigncode is missing (scripts/deps)" >&2; exit 1; }
timestamp=${TARILON_SIGN_TIMESTAMP-http://timestamp.digicert.com}
# The password through a file of its own, never on a command line.
pass_file=$(mktemp)
trap 'rm -f "$pass_file" "${signed:-}"' EXIT
chmod 600 "$pass_file"
printf '%s' "${TARILON_SIGN_PASSWORD:-}" >"$pass_file"
for file in "$@"; do
  signed=$(dirname "$file")/.$(basename "$file").signed.$$
  rm -f "$signed"
  args=(sign -pkcs12 "$TARILON_SIGN_PKCS12" -readpass "$pass_file" -h sha256
    -n "Тарилон" -in "$file" -out "$signed")
  if [[ -n $timestamp ]]; then args+=(-ts "$timestamp"); fi
  osslsigncode "${args[@]}" >/dev/null || { echo "sign-windows.sh: $file not signed" >&2; exit 1; }
  chmod --reference="$file" "$signed"
  mv -f "$signed" "$file"
done
