#!/usr/bin/env bash
# The Windows programs of the build, copied into a folder named
# "Бухгалтерия 2026" as a bookkeeper keeps them, run under Wine:
#   program_folder.sh window BIN SOURCE WINE_RUN PREFIX
#     tarilon.exe maps its main window "Тарилон v2.2"; an amount typed into
#     the budget tab and F8 open the preview (needs an X display);
#   program_folder.sh render BIN SOURCE WINE_RUN PREFIX LINUX_CLI
#     tarilon-cli.exe render --kind budget, run in that folder, writes a PDF
#     with the text of the Linux tarilon-cli's and its words where the Linux
#     page has them, within 0.3 mm (exit 77, a skip, without a Linux build).
set -euo pipefail
mode=$1 bin=$2 source=$3 wine_run=$4 prefix=$5
# Wine passes the command line and the names on as UTF-8.
export LC_ALL=C.UTF-8

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
folder="$scratch/Бухгалтерия 2026"
mkdir -p "$folder"

# Sound requisites of both kinds and the example lists: both tabs make their
# document, with no first-start offer and no box of warnings before the preview.
put_files() {
  local dir=$1 prefix
  cp "$source"/examples/{istvzn_b,codes_b,istvzn_vb,codes_vb}.txt "$source/data/help.rtf" "$dir/"
  for prefix in bd_ vb_; do
    printf '%s\r\n' "${prefix}inn=7702235133/770201001" "${prefix}rs=40102810545370000003" \
      "${prefix}from=МБОУ СОШ № 7" "${prefix}bank=ГУ Банка России по ЦФО" "${prefix}to=УФК по г. Москве" \
      "${prefix}deb=" "${prefix}bic=004525988"
  done | iconv -f UTF-8 -t CP1251 >"$dir/settings.ini"
  printf '%s\r\n' 'bd_ist=Бюджет:' 'vb_ist=Внебюджет:' | iconv -f UTF-8 -t CP1251 >>"$dir/settings.ini"
}
put_files "$folder"
cp "$bin"/tarilon.exe "$bin"/tarilon-cli.exe "$folder/"
for dll in "$bin"/*.dll; do
  [[ $(basename "$dll") == Qt6Test.dll ]] || cp "$dll" "$folder/"
done
cp -r "$bin/platforms" "$bin/styles" "$folder/"

win_path() { printf 'Z:%s' "${1//\//\\}"; }

case $mode in
  window)
    cd "$scratch"
    # From the tab bar: the date, the slip's number, the first source, its code, its amount.
    "$wine_run" "$prefix" "$bin/tarilon_window_probe.exe" "$(win_path "$folder/tarilon.exe")" "Тарилон v2.2" \
      "{TAB}{TAB}{TAB}{TAB}{TAB}1234{F8}" "Предварительный просмотр"
    ;;
  render)
    linux_cli=$6
    if [[ ! -x $linux_cli ]]; then
      echo "no Linux tarilon-cli at $linux_cli to compare with (build the default preset)"
      exit 77
    fi
    args=(render --kind budget --name1 "Родительская плата" --code1 130 --amount1 1234,56 --sep ,
      --date "19 декабря 2026г.")
    (cd "$folder" && "$wine_run" "$prefix" "$folder/tarilon-cli.exe" "${args[@]}" --out page.pdf)
    mkdir "$scratch/linux"
    put_files "$scratch/linux"
    "$linux_cli" "${args[@]}" --dir "$scratch/linux" --out "$scratch/linux.pdf"

    pdftotext "$folder/page.pdf" "$scratch/windows.txt"
    pdftotext "$scratch/linux.pdf" "$scratch/linux.txt"
    if ! diff -u "$scratch/linux.txt" "$scratch/windows.txt"; then
      echo "the Windows page's text differs from the Linux page's (above)"
      exit 1
    fi
    # The page's size and every word's box, in points, one per line.
    boxes() {
      pdftotext -bbox "$1" - | sed -n \
        -e 's/.*<page width="\([0-9.]*\)" height="\([0-9.]*\)">.*/page \1 \2 0 0/p' \
        -e 's/.*<word xMin="\([0-9.]*\)" yMin="\([0-9.]*\)" xMax="\([0-9.]*\)" yMax="\([0-9.]*\)">\(.*\)<\/word>.*/\5 \1 \2 \3 \4/p' |
        awk '{ n = NF; printf "%s %s %s %s %s\n", $(n-3), $(n-2), $(n-1), $n, NR }'
    }
    boxes "$scratch/linux.pdf" >"$scratch/linux.boxes"
    boxes "$folder/page.pdf" >"$scratch/windows.boxes"
    words=$(wc -l <"$scratch/linux.boxes")
    if [[ $words -lt 20 || $words -ne $(wc -l <"$scratch/windows.boxes") ]]; then
      echo "the pages have $words and $(wc -l <"$scratch/windows.boxes") words and sizes"
      exit 1
    fi
    # 0.3 mm = 0.85 pt.
    paste -d ' ' "$scratch/linux.boxes" "$scratch/windows.boxes" | awk '
      function abs(x) { return x < 0 ? -x : x }
      { for (i = 1; i <= 4; ++i) { d = abs($i - $(i + 5)); if (d > worst) { worst = d; at = $5 } } }
      END {
        printf "%d boxes compared, the largest difference %.2f mm (box %d)\n", NR, worst * 25.4 / 72, at
        exit worst * 25.4 / 72 > 0.3
      }'
    ;;
  *)
    echo "usage: program_folder.sh window|render BIN SOURCE WINE_RUN PREFIX [LINUX_CLI]" >&2
    exit 2
    ;;
esac
