#!/usr/bin/env bash
# The banner example headless: a shot of the banner and of the text page, and the
# text log with the banner's lines and the page's texts.
set -euo pipefail
build=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

status=0
TOLM_VIDEO=none TOLM_ADAPTER=vga TOLM_SHOTS="$dir" TOLM_TEXTLOG="$dir/text.log" \
  TOLM_KEYS='{shot banner}x{shot page}{esc}' timeout 120 "$build/banner" >"$dir/out" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  echo "banner ended with status $status:"; cat "$dir/out"; exit 1
fi
for shot in banner page; do
  [ -s "$dir/$shot.png" ] || { echo "no $shot.png"; ls -l "$dir"; exit 1; }
done
if cmp -s "$dir/banner.png" "$dir/page.png"; then
  echo "the page shot shows the banner"; exit 1
fi

first=$(printf '108\t292\t2\t14\tTOLM - библиотека графических подпрограмм для Q-BASICа')
if [ "$(head -n 1 "$dir/text.log")" != "$first" ]; then
  echo "first line of the text log:"; head -n 1 "$dir/text.log" | od -c | head; exit 1
fi
sed -n 3p "$dir/text.log" | grep -q $'^280\t331\t2\t14\tВерсия 7.0$' || {
  echo "banner line 3:"; sed -n 3p "$dir/text.log"; exit 1; }
# The page: the character set in both fonts, one line per row of 32 codes.
grep -c $'\t1\t15\t ' "$dir/text.log" | grep -qx 2 || { echo "character set rows:"; cat "$dir/text.log"; exit 1; }
grep -q $'\t3\t14\t3 XOR' "$dir/text.log" || { echo "no XOR line"; exit 1; }
# The banner's first line on the other adapters: its row follows the screen's height.
for run in cga:121 ega:213; do
  a=${run%%:*} row=${run##*:}
  mkdir -p "$dir/$a"
  status=0
  TOLM_VIDEO=none TOLM_ADAPTER=$a TOLM_SHOTS="$dir/$a" TOLM_TEXTLOG="$dir/$a/text.log" \
    TOLM_KEYS='{shot banner}' timeout 120 "$build/banner" >"$dir/$a/out" 2>&1 || status=$?
  [ "$status" -eq 3 ] || { echo "$a: banner ended with status $status"; cat "$dir/$a/out"; exit 1; }
  [ -s "$dir/$a/banner.png" ] || { echo "$a: no banner.png"; exit 1; }
  want=$(printf '108\t%s\t2\t14\tTOLM - библиотека графических подпрограмм для Q-BASICа' "$row")
  [ "$(head -n 1 "$dir/$a/text.log")" = "$want" ] || { echo "$a: first line"; head -n 1 "$dir/$a/text.log"; exit 1; }
done
echo "banner example: shots and text log as expected"
