#!/usr/bin/env bash
# The plot example headless, once per kind of output chosen at its menu: the
# screen only, the picture file (converted by gi2svg) and the quality raster.
set -euo pipefail
build=$(cd "$1" && pwd)
dir=$(mktemp -d)
short=$(mktemp -d /tmp/gi.XXXXXX)  # a short folder, for a TEMP of a known length
trap 'rm -rf "$dir" "$short"' EXIT

# plot NAME KEYS...: run with the menu answered key by key, a shot of the
# picture and the raster saved once it waits.
plot() {
  local name=$1; shift
  local keys=""
  for k in "$@"; do keys+="{wait}$k"; done
  local status=0
  rm -f "$dir/temp.gi"
  (cd "$dir" && TEMP="${PLOTTEMP:-$dir}" TOLM_VIDEO=none TOLM_ADAPTER=${ADAPTER:-vga} TOLM_SHOTS="$dir" \
    TOLM_TEXTLOG="$dir/$name.log" \
    TOLM_KEYS="${keys}{shot $name}{raster raster-$name}x" "$build/plot" >"$dir/$name.out" 2>&1) ||
    status=$?
  if [ "$status" -ne 0 ]; then
    echo "plot ($name) ended with status $status:"; cat "$dir/$name.out"; exit 1
  fi
  [ -s "$dir/$name.png" ] || { echo "no shot of $name"; ls -l "$dir"; exit 1; }
}

# PNG width and height from the header.
size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $3*256+$4 "x" $7*256+$8}'; }

plot screen 1
[ ! -e "$dir/temp.gi" ] || { echo "the screen choice wrote a picture file"; exit 1; }
[ ! -e "$dir/raster-screen.png" ] || { echo "the screen choice has a raster"; exit 1; }

plot file 2
[ -s "$dir/temp.gi" ] || { echo "no temp.gi"; ls -l "$dir"; exit 1; }
[ "$(od -An -tx1 -N3 "$dir/temp.gi" | tr -d ' ')" = "df0102" ] ||
  { echo "header of temp.gi:"; od -An -tx1 -N3 "$dir/temp.gi"; exit 1; }
"$build/gi2svg" "$dir/temp.gi" "$dir/temp.svg"
grep -q 'viewBox="0 0 32000 24000"' "$dir/temp.svg" || { echo "no SVG drawing"; exit 1; }
[ "$(grep -c '<path stroke="#ffff55"' "$dir/temp.svg")" -ge 1 ] || { echo "no curve in the SVG"; exit 1; }
[ "$(grep -c '<rect x=.*fill="#ffffff"/>' "$dir/temp.svg")" -ge 5 ] || { echo "no points in the SVG"; exit 1; }

# A TEMP deeper than the 40-character field: the picture file goes into it under
# its own name, and the file that the name cut to 40 characters would be stays.
deep="$short/x/abcdefghijklmnopqrstuvwxyz0123456789"
mkdir -p "$deep"
inway=${deep:0:40}
[ "${#deep}" -gt 40 ] && [ "${inway#"$short/x/"}" != "$inway" ] || { echo "TEMP $deep too short"; exit 1; }
echo keep >"$inway"
PLOTTEMP=$deep plot deep 2
[ "$(cat "$inway")" = keep ] || { echo "$inway was overwritten"; exit 1; }
[ "$(od -An -tx1 -N3 "$deep/temp.gi" | tr -d ' ')" = "df0102" ] || { echo "no temp.gi in $deep"; ls -lR "$short"; exit 1; }

for format in 1:640x1050 2:1280x700 3:640x866; do
  plot "quality${format%%:*}" 3 "${format%%:*}"
  got=$(size "$dir/raster-quality${format%%:*}.png")
  [ "$got" = "${format#*:}" ] || { echo "raster of format ${format%%:*} is $got, not ${format#*:}"; exit 1; }
done

# Both menus, their texts and places as the text log has them.
cat >"$dir/menus.want" <<'MENUS'
90	10	1	15	Выберите необходимый режим построения изображения:
190	30	1	15	1 - вывод на принтер копии экрана
190	50	1	15	2 - вывод информации о изображении в файл
190	70	1	15	3 - вывод на принтер качественного изображения
90	120	1	15	Выберите формат будущего вывода на принтер
190	140	1	15	1 - средний формат
190	160	1	15	2 - малый или огромный форматы
190	180	1	15	3 - пропорциональный формат
MENUS
menus() { grep $'^[0-9]*\t[0-9]*\t1\t15\t' "$1"; }  # opaque white: the banner is not
menus "$dir/quality1.log" | diff "$dir/menus.want" - || { echo "menu texts differ"; exit 1; }

# A 200-row adapter offers no quality print: "3" is refused, "2" records the file.
ADAPTER=cga plot cga 3 2
menus "$dir/cga.log" | diff <(head -n 3 "$dir/menus.want") - || { echo "CGA menu texts differ"; exit 1; }
[ "$(od -An -tx1 -N3 "$dir/temp.gi" | tr -d ' ')" = "c70000" ] ||
  { echo "header of the CGA temp.gi:"; od -An -tx1 -N3 "$dir/temp.gi"; exit 1; }
"$build/gi2svg" "$dir/temp.gi" "$dir/cga.svg"
