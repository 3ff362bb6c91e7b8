#!/usr/bin/env bash
# TOLM_LANG=en: whole sessions of the program (the title, every field, both
# choices each way, a search, the result), the banner and the picture-mode and
# format menus, each run again in Russian with the same keys. The English run
# draws as many texts, each where its Russian one stands (tests/support/textlogpair.py):
# no Cyrillic letter, nothing off the screen, nothing over another text or
# into the curve's window. A language other than ru and en is refused.
set -uo pipefail
build=$(cd "$1" && pwd)
pair="/usr/bin/python3 $2/tests/support/textlogpair.py"
[ -x /usr/bin/python3 ] || { echo "no /usr/bin/python3"; exit 77; }
for prog in minsurf banner plot; do [ -x "$build/$prog" ] || { echo "no $build/$prog"; exit 77; }; done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL [$name]: $*"; failures=$((failures + 1)); }

# The Russian texts placed to look centred.
centred=('Вычисление минимальной поверхности вращения методом Эйлера'
  'TOLM - библиотека графических подпрограмм для Q-BASICа' 'Учебная версия' 'Версия 7.0')

# run NAME PROGRAM ADAPTER STATUS KEYS: PROGRAM in both languages with KEYS,
# each ending with STATUS; its logs NAME.ru and NAME.en in the work folder.
run() {
  name=$1
  local prog=$2 adapter=$3 want=$4 keys=$5 lang status
  for lang in ru en; do
    status=0
    (cd "$work" && TOLM_LANG=$lang TOLM_VIDEO=none TOLM_FPS=0 TOLM_ADAPTER=$adapter \
      TOLM_TEXTLOG="$work/$name.$lang" TOLM_KEYS="$keys" timeout 120 "$build/$prog" \
      >"$work/$name.$lang.out" 2>&1) || status=$?
    [ "$status" -eq "$want" ] || { fail "$lang: status $status, not $want: $(cat "$work/$name.$lang.out")"; return; }
  done
  local height
  case $adapter in cga) height=200 ;; ega) height=350 ;; *) height=480 ;; esac
  $pair "$work/$name.ru" "$work/$name.en" "$height" ${window:+--window=$window} "${centred[@]}" >"$work/$name.faults" ||
    fail "$(cat "$work/$name.faults")"
}

# has NAME LINE: the English log of NAME holds the line (x, y, op, colour, text).
has() { grep -qFx -- "$(printf '%s\t%s\t%s\t%s\t%s' "${@:2}")" "$work/$1.en" || fail "missing: ${*:2}"; }

# Two sessions: every field, each choice taken both ways, the search to its
# result; two variables add the plane of the search. An empty field ends it.
window=190 run replay minsurf vga 0 '{wait}{esc}3{enter}1.5{enter}1{enter} {enter} {enter}{wait}{enter}{wait}{esc}{enter}'
has replay 58 20 2 14 "Computing the minimal surface of revolution by Euler's method"
has replay 59 21 3 8 "Computing the minimal surface of revolution by Euler's method"
has replay 32 100 1 15 'Variables in the Hooke-Jeeves method:'
has replay 100 200 1 15 'Replay the whole search:'
has replay 335 220 0 15 ' Yes '
has replay 500 270 0 15 ' Cone '
has replay 33 2 2 15 'Minimum found'
grep -qP '^44\t121\t2\t2\tEvaluations \d+$' "$work/replay.en" || fail "no count of the evaluations"
grep -qP '^330\t250\t2\t15\tMinimum is  [0-9.]+$' "$work/replay.en" || fail "no minimum"
window=190 run improvements minsurf vga 0 '{wait}{esc}2{enter}1{enter}1{enter}{enter}{enter}{wait}{enter}{wait}{esc}{enter}'
has improvements 380 220 0 15 ' No, only successful steps '
has improvements 420 270 0 15 ' Disks '
has improvements 33 2 2 15 'Minimum found'
has improvements 128 292 2 14 'TOLM - a library of graphics routines for Q-BASIC'

# The banner and both menus on every adapter: the quality print and its formats
# where there is a second page, the picture file on the 200-row screen.
for adapter in vga ega cga; do
  run "banner-$adapter" banner $adapter 3 '{shot banner}'
  [ "$(wc -l <"$work/banner-$adapter.en")" -eq 3 ] || fail "banner: $(cat "$work/banner-$adapter.en")"
  if [ $adapter = cga ]; then keys='{wait}2{wait}x'; else keys='{wait}3{wait}1{wait}x'; fi
  run "menus-$adapter" plot $adapter 0 "$keys"
  has "menus-$adapter" 90 10 1 15 'Choose how to output the picture:'
  has "menus-$adapter" 190 50 1 15 "2 - write the picture's description to a file"
done
has menus-vga 90 120 1 15 'Choose the size of the printout'
has menus-ega 190 180 1 15 '3 - proportional size'

name=refused
status=0
out=$(TOLM_LANG=english TOLM_VIDEO=none TOLM_KEYS='' timeout 20 "$build/minsurf" 2>&1) || status=$?
[ "$status" -eq 4 ] || fail "TOLM_LANG=english: status $status, not 4"
[ "$out" = "TOLM_LANG must be ru (Russian, the default) or en (English)" ] || fail "TOLM_LANG=english said: $out"

[ "$failures" -eq 0 ] || { echo "$failures failed"; exit 1; }
echo "English runs as the Russian ones, each text in its place"
