#!/usr/bin/env bash
# TOLM_RECORD, headless: the GIF of a scripted session decoded frame by frame
# with Pillow (not giflib, whose reader the unit tests use). Its frames equal
# the shots taken at the same presents pixel for pixel, present k is shown at
# k / pace (30 a second unthrottled or unset), in hundredths carried, never
# below 2; a full disk leaves no file, one line on standard error and the
# run's status.
set -uo pipefail
source "$2/tests/support/session.sh" "$1"
check="/usr/bin/python3 $2/tests/support/gifcheck.py"
/usr/bin/python3 -c 'import PIL' 2>/dev/null || { echo "no python3-pil: skipped"; exit 77; }
keys="$1/keys"

# The keys example: its first present is its first wait for a key, then one
# present for each key. Delays by the pace.
while read -r fps delays; do
  [ "$fps" = - ] && fps=
  name="keys fps ${fps:-unset}"
  shots="$work/keys$fps"
  mkdir -p "$shots"
  status=0
  env ${fps:+TOLM_FPS=$fps} TOLM_VIDEO=none TOLM_SHOTS="$shots" TOLM_RECORD="$shots/k.gif" \
    TOLM_KEYS='{shot first}a{shot second}b{shot last}{esc}' timeout 60 "$keys" >"$shots/out" 2>&1 || status=$?
  ended 0
  [ -s "$shots/out" ] && fail "said: $(cat "$shots/out")"
  [ "$($check "$shots/k.gif" info)" = "3 $delays" ] || fail "frames and delays $($check "$shots/k.gif" info), expected 3 $delays"
  $check "$shots/k.gif" same 0 "$shots/first.png" || fail "first frame"
  $check "$shots/k.gif" same 1 "$shots/second.png" || fail "second frame"
  $check "$shots/k.gif" same -1 "$shots/last.png" || fail "last frame"
  $check "$shots/k.gif" same -1 "$shots/end.png" || fail "last frame and the end"
  ls -A "$shots" | grep -q tmp && fail "a temporary file is left"
done <<'TABLE'
- 3 4 3
0 3 4 3
25 4 4 4
7 14 15 14
100 2 2 2
TABLE

# Text mode, and an end that draws: fileends waits on its text screen, then
# "STOP" is written at the end; the end is the last present.
name="text mode"
shots="$work/text"
mkdir -p "$shots"
status=0
TEMP="$shots" TOLM_VIDEO=none TOLM_SHOTS="$shots" TOLM_RECORD="$shots/t.gif" TOLM_KEYS='{shot first}s' \
  timeout 60 "$1/fileends" >"$shots/out" 2>&1 || status=$?
ended 1
[ "$($check "$shots/t.gif" info)" = "2 3 4" ] || fail "frames and delays $($check "$shots/t.gif" info), expected 2 3 4"
$check "$shots/t.gif" same 0 "$shots/first.png" || fail "first frame"
$check "$shots/t.gif" same -1 "$shots/end.png" || fail "last frame and the end"
grep -q STOP "$shots/end.txt" || fail "no STOP on the end screen"

# A whole search, stepped through three drawn states on the way: the frames of
# those presents are the shots taken while halted, the last frame the result;
# every frame begins at a present and the whole lasts presents / 30 seconds.
search='{esc}10{enter}1{enter}1{enter}{enter} {enter}'
TOLM_RECORD="$work/search/s.gif" session search "$search{pause}{shot s0} {shot s1} {shot s2}x{shot result}{pause}x{esc}"
ended 0
[ -s "$shots/out" ] && fail "said: $(cat "$shots/out")"
read -r k total < <(grep -P '^pause\t' "$log" | cut -f 2 | tr '\n' ' ')
for i in 0 1 2; do
  $check "$shots/s.gif" at $((k - 1 + i)) 30 "$shots/s$i.png" || fail "step $i"
done
$check "$shots/s.gif" same -1 "$shots/result.png" || fail "last frame"
/usr/bin/python3 - "$shots/s.gif" "$total" <<'PY' || fail "delays"
import sys
from PIL import Image
im, presents = Image.open(sys.argv[1]), int(sys.argv[2])
t = 0
for i in range(im.n_frames):
    im.seek(i)
    d = im.info["duration"] // 10
    k = round(t * 30 / 100)
    if t != round(k * 100 / 30) or d < 2:
        sys.exit(f"frame {i} begins at {t} hundredths, shown {d}: not at a present")
    t += d
if t != round(presents * 100 / 30):
    sys.exit(f"{presents} presents last {t} hundredths")
PY

# A full disk (a file size limit) fails the recording as it is written: no file,
# one line that says so, the status of the run unchanged; whether SIGXFSZ comes
# ignored or with its default action (which ends a process).
for xfsz in ignored default; do
  name="full disk, SIGXFSZ $xfsz"
  shots="$work/full-$xfsz"
  mkdir -p "$shots"
  status=0
  (
    [ "$xfsz" = ignored ] && trap '' XFSZ
    ulimit -f 30  # 30 kB: the end snapshot fits, the recording (55 kB) does not
    TOLM_VIDEO=none TOLM_FPS=0 TOLM_SHOTS="$shots" TOLM_RECORD="$shots/f.gif" \
      TOLM_KEYS="{wait}$search{shot result}{esc}" exec "$1/minsurf"
  ) >"$shots/out" 2>&1 || status=$?
  ended 0
  [ -e "$shots/f.gif" ] && fail "a partial recording was left"
  ls -A "$shots" | grep -q tmp && fail "a temporary file is left: $(ls -A "$shots")"
  [ "$(wc -l <"$shots/out")" -eq 1 ] || fail "said: $(cat "$shots/out")"
  grep -q "^recording $shots/f.gif not written: File too large$" "$shots/out" || fail "said: $(cat "$shots/out")"
  [ -s "$shots/end.png" ] || fail "no end snapshot"
done

finish
