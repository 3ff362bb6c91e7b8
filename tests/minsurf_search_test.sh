#!/usr/bin/env bash
# Whole searches, headless: the result screen against a second working of the
# search, the picture's texts, keys during the search and on the result screen.
set -uo pipefail
source "$2/tests/support/session.sh" "$1"
reference="$2/tests/minsurf_reference.py"

heading=$(line 70 20 2 14 'Вычисление минимальной поверхности вращения методом Эйлера')
found=$(line 33 2 2 15 'Минимум найден')
replayprompt=$(line 100 200 1 15 'Воспроизводить весь процесс поиска:')

# keys N X1 Y1 REPLAY SHAPE: the dialog answered; the choices are switched by a
# key when 1 is wanted (both start at 0).
keys() {
  local k="{esc}$1{enter}$2{enter}$3{enter}"
  [ "$4" -eq 1 ] && k+=" "
  k+="{enter}"
  [ "$5" -eq 1 ] && k+=" "
  echo "$k{enter}"
}

# Searches to convergence, each ended by Esc on its result screen.
while read -r n x1 y1 replayall shape; do
  session "search $n $x1 $y1 $replayall $shape" "$(keys "$n" "$x1" "$y1" "$replayall" "$shape"){shot result}{esc}"
  ended 0
  [ -s "$shots/result.png" ] || fail "no result.png"
  has "$found" 1
  if command -v python3 >/dev/null; then
    IFS=$'\t' read -r minimum count < <(python3 "$reference" "$n" "$x1" "$y1" "$shape")
    has "$(line 330 250 2 15 "Минимум pавен $minimum")" 1
    has "$(line 44 121 2 2 "Итераций -$count")" 1
    # Every evaluation drawn: one area text for each.
    if [ "$replayall" -eq 1 ]; then
      areas=$(grep -c $'^50\t90\t1\t10\tS =' "$log")
      [ "$areas" -eq "$count" ] || fail "$areas area texts for$count evaluations"
    fi
  fi
  # The step after every halving, the last one below 1E-6; nothing after the result.
  tail -n 4 "$log" | head -n 1 | grep -q $'^40\t45\t1\t10\tH = [1-9]\\.[0-9]*E-07  $' ||
    fail "last step: $(tail -n 4 "$log" | head -n 1)"
  [ "$(lastline | cut -f 1-4)" = $'44\t121\t2\t2' ] || fail "drawn after the result: $(lastline)"
done <<'TABLE'
2 1 1 0 0
2 1 1 1 1
5 1 2 0 1
10 1 1 1 1
99 1 1 0 1
TABLE

# N = 2 from the disks, improvements only: the picture's texts. The first area
# is that of the two unit disks, its number part padded to 14 characters.
session picture "$(keys 2 1 1 0 0){shot result}{esc}"
has "$(line 50 90 1 10 'S = 6.283185     ')" 1
has "$(line 40 45 1 10 'H = .25  ')" 1
has "$(line 40 45 1 10 'H = 9.536743E-07  ')" 1
grep -q $'\t2\t7\tY1$' "$log" || fail "no phase window"
grep -q $'\t2\t7\tY2$' "$log" || fail "no phase window"
session nophase "$(keys 3 1 1 0 0){shot result}{esc}"
grep -q $'\t2\t7\tY1$' "$log" && fail "a phase window for N = 3"
grep -q $'\t2\t7\tX$' "$log" || fail "no curve window"

# From the disks the minus trial of Y(1) is negative: its penalty, the single
# 1E+37, is drawn when every evaluation is, and never as an improvement.
session penalty "$(keys 2 1 1 1 0){shot result}{esc}"
has "$(line 50 90 1 10 'S = 1E+37        ')"
session nopenalty "$(keys 2 1 1 0 0){shot result}{esc}"
lacks "$(line 50 90 1 10 'S = 1E+37        ')"
[ "$(grep -c $'^50\t90\t1\t10\tS =' "$log")" -eq 1 ] || fail "a line drawn that is no improvement"

# Areas beyond the single range keep their double form; later, shorter texts
# are padded to cover it.
session huge "$(keys 2 1E20 1E20 1 0){shot result}{esc}"
ended 0
has "$(line 50 90 1 10 'S = 3.141592653589793D+40')"
has "$(line 50 90 1 10 "S = 1E+37$(printf '%16s' '')")"
lacks "$(line 50 90 1 10 'S = 1E+37     ')"

# Another key on the result screen: back to the title with the answers kept.
session again "$(keys 2 .5 1.5 1 1){shot result}{enter}{shot title}{enter}{enter}{enter}{enter}{esc}"
ended 0
has "$heading" 2
has "$found" 1
has "$(line 340 100 1 15 ' 2 ')" 1
has "$(line 125 150 1 15 ' .5          ')" 1
has "$(line 125 170 1 15 ' 1.5         ')" 1
has "$(line 335 220 0 15 ' Да ')" 2
has "$(line 500 270 0 15 ' Конус ')" 2
cmp -s "$shots/result.png" "$shots/title.png" && fail "the title screen shows the result"

# Any key during the search abandons it at once: the title again, all kept.
session abandon "$(keys 3 2 1 1 1)x{enter}{enter}{enter}{enter}{shot shape}{esc}"
ended 0
has "$heading" 2
lacks "$found"
has "$(line 50 90 1 10 'S = 12.56637     ')" 1  # the cylinder of radius 1, length 2
has "$(line 340 100 1 15 ' 3 ')" 1
has "$(line 125 150 1 15 ' 2           ')" 1
has "$(line 335 220 0 15 ' Да ')" 2
has "$(line 500 270 0 15 ' Конус ')" 2

# Esc during the search ends the program.
session escape "$(keys 2 1 1 0 0){esc}"
ended 0
lacks "$found"
has "$heading" 1
[ "$(grep -c $'^50\t90\t1\t10\tS =' "$log")" -eq 1 ] || fail "the search went on after Esc"
[ -s "$shots/end.png" ] || fail "no end.png"

finish
