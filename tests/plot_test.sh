#!/usr/bin/env bash
# The plot example headless, once per kind of output chosen at its menu: the
# screen only, the picture file (converted by gi2svg) and the quality raster.
set -euo pipefail
build=$(cd "$1" && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# plot NAME KEYS...: run with the menu answered key by key, a shot of the
# picture and the raster saved once it waits.
plot() {
  local name=$1; shift
  local keys=""
  for k in "$@"; do keys+="{wait}$k"; done
  local status=0
  (cd "$dir" && TEMP="$dir" TOLM_VIDEO=none TOLM_ADAPTER=vga TOLM_SHOTS="$dir" \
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

for format in 1:640x1050 2:1280x700 3:640x866; do
  plot "quality${format%%:*}" 3 "${format%%:*}"
  got=$(size "$dir/raster-quality${format%%:*}.png")
  [ "$got" = "${format#*:}" ] || { echo "raster of format ${format%%:*} is $got, not ${format#*:}"; exit 1; }
done
