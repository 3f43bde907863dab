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

wineserver=$(dirname "$wine")/wineserver
[[ -x $wineserver ]] || wineserver=$(command -v wineserver || echo true)

export WINEPREFIX=$prefix
# Quiet, but for the one error that tells a failed start (see below).
export WINEDEBUG=${WINEDEBUG:--all,err+virtual}
# No Mono or Gecko: the programs are plain console programs, and the prompts
# to install them would wait for a user.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

# Wine has none of the Windows fonts the program asks for: Liberation's fonts,
# of the same widths, stand in for them (Times New Roman for the form, Arial,
# Courier New). Wine's own fonts (Debian's fonts-wine, unpacked by
# scripts/qt-windows into the Qt prefix's wine-fonts, or TARILON_WINE_FONTS)
# give the prefix what every Windows has for its dialogs: the bitmap MS Sans
# Serif and Tahoma, the face of "MS Shell Dlg 2". A replacement only applies
# where a family is missing, so without them Liberation Sans stands in for
# those as well.
wine_fonts=${TARILON_WINE_FONTS:-${TARILON_WINDOWS_PREFIX:-/var/cache/tarilon/qt-windows}/wine-fonts}
set_up_fonts() {
  local liberation=/usr/share/fonts/truetype/liberation2
  [[ -d $liberation ]] || return 0
  cp "$liberation"/Liberation*.ttf "$prefix/drive_c/windows/Fonts/" 2>/dev/null || true
  if [[ -d $wine_fonts ]]; then
    cp "$wine_fonts"/*.fon "$wine_fonts"/*.ttf "$prefix/drive_c/windows/Fonts/" 2>/dev/null || true
  fi
  local reg=$prefix/drive_c/tarilon-fonts.reg
  printf '%s\r\n' 'REGEDIT4' '' '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]' \
    '"Times New Roman"="Liberation Serif"' '"Arial"="Liberation Sans"' '"Courier New"="Liberation Mono"' \
    '"Tahoma"="Liberation Sans"' '"MS Shell Dlg"="Liberation Sans"' '"MS Shell Dlg 2"="Liberation Sans"' \
    '"Segoe UI"="Liberation Sans"' '"MS Sans Serif"="Liberation Sans"' >"$reg"
  "$wine" regedit /S 'C:\tarilon-fonts.reg' >/dev/null 2>&1 || true
  rm -f "$reg"
}
# What the prefix's fonts were set up from: set up again when that changes.
fonts_key=$(
  declare -f set_up_fonts
  ls -l "$wine_fonts" 2>/dev/null || true
)
fonts_key=$(sha256sum <<<"$fonts_key" | cut -c1-16)

if [[ ! -f $prefix/system.reg || ! -f $prefix/.fonts-$fonts_key ]]; then
  mkdir -p "$(dirname "$prefix")"
  (
    flock 9
    if [[ ! -f $prefix/system.reg ]]; then
      "$wine" wineboot --init >/dev/null 2>&1 || true
    fi
    if [[ ! -f $prefix/.fonts-$fonts_key ]]; then
      set_up_fonts
      "$wineserver" -w </dev/null >/dev/null 2>&1 || true
      rm -f "$prefix"/.fonts-*
      touch "$prefix/.fonts-$fonts_key"
    fi
  ) 9>"$prefix.lock"
fi

# The server of the prefix, started apart from this program's output: started
# by the program itself it would keep its output open, and ctest would wait on
# it until the server ends. Already running, it refuses and nothing happens.
"$wineserver" -p5 </dev/null >/dev/null 2>&1 || true

# Now and then Wine cannot start a process at all, when the address it needs
# for the shared user data is taken ("failed to map the shared user data",
# before any of the program has run): that start alone is tried again.
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
for attempt in 1 2 3; do
  status=0
  "$wine" "$@" 2>"$errors" || status=$?
  if ((status != 0 && attempt < 3)) && grep -q "failed to map the shared user data" "$errors"; then
    echo "wine-run.sh: Wine could not start $1 (attempt $attempt), starting it again" >&2
    continue
  fi
  cat "$errors" >&2
  exit "$status"
done
