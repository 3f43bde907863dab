#!/usr/bin/env bash
# Runs a Windows program under Wine: wine-run.sh PREFIX PROGRAM [ARGS...]
# PREFIX is the Wine prefix to use; it is made on first use, once, even when
# several programs start at the same moment.
set -euo pipefail

prefix=$1
shift

wine=${TARILON_WINE:-}
if [[ -z $wine ]]; then
  for candidate in /usr/lib/wine/wine64 "$(command -v wine64 || true)" "$(command -v wine || true)"; do
    if [[ -n $candidate && -x $candidate ]]; then
      wine=$candidate
      break
    fi
  done
fi
if [[ -z $wine ]]; then
  echo "wine-run.sh: no Wine found (install wine64, or set TARILON_WINE)" >&2
  exit 127
fi

export WINEPREFIX=$prefix
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko: the programs are plain console programs, and the prompts
# to install them would wait for a user.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

if [[ ! -f $prefix/system.reg ]]; then
  mkdir -p "$(dirname "$prefix")"
  (
    flock 9
    if [[ ! -f $prefix/system.reg ]]; then
      "$wine" wineboot --init >/dev/null 2>&1 || true
      wineserver=$(dirname "$wine")/wineserver
      [[ -x $wineserver ]] || wineserver=$(command -v wineserver || echo true)
      "$wineserver" -w 2>/dev/null || true
    fi
  ) 9>"$prefix.lock"
fi

exec "$wine" "$@"
