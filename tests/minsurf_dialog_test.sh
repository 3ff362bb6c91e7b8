#!/usr/bin/env bash
# The title screen and its dialogs, headless: the texts, the conversions and
# checks of the three fields, the two choices and the ways the program ends.
set -uo pipefail
source "$2/tests/support/session.sh" "$1"

heading='Вычисление минимальной поверхности вращения методом Эйлера'
prompt='Число переменных в методе Хука-Дживса:'
replay='Воспроизводить весь процесс поиска:'
shape='В качестве начального приближения брать'
yes=' Да '
no=' Нет, только удачные вариации '
disks=' Диски '
cone=' Конус '
x1prompt=$(line 100 150 1 15 'X1:')
y1prompt=$(line 100 170 1 15 'Y1:')
replayprompt=$(line 100 200 1 15 "$replay")
shapeprompt=$(line 100 250 1 15 "$shape")
# The field of the number of variables as the editor loads it.
nfield() { line 340 100 1 15 "$1"; }

# The first title screen, in order, and its first choices.
session first '{shot title}{enter}1{enter}1{enter}{shot replay}{enter}{shot shape}{esc}'
ended 0
expected=$(line 71 21 3 8 "$heading"; echo
  line 70 20 2 14 "$heading"; echo
  line 9 50 1 9 'http://minsurf.example.org'; echo
  line 9 70 1 9 'mailto:minsurf@example.org'; echo
  line 32 100 1 15 "$prompt"; echo
  nfield '2  ')
grep -A5 -Fx -- "$(line 71 21 3 8 "$heading")" "$log" | head -n 6 >"$work/title"
[ "$(cat "$work/title")" = "$expected" ] || { fail "title screen:"; cat "$work/title"; }
has "$(line 335 220 1 1 "$yes")" 1
has "$(line 380 220 0 15 "$no")" 1
has "$(line 420 270 0 15 "$disks")" 1
has "$(line 500 270 1 1 "$cone")" 1
for shot in title replay shape; do [ -s "$shots/$shot.png" ] || fail "no $shot.png"; done
[ "$(lastline)" = "$(line 500 270 1 1 "$cone")" ] || fail "drawn after Esc: $(lastline)"

# The number of variables: typed text, what the field is drawn with afterwards
# (accepted) or reopened with, and whether the dialog goes on to X1.
while IFS='|' read -r typed outcome shown; do
  session "n=$typed" "{esc}$typed{enter}{f10}"
  ended 0
  case $outcome in
    accepted)
      has "$(line 340 100 1 15 "$shown")" 1
      has "$x1prompt" 1 ;;
    reopened)
      has "$(nfield "$shown")" 1
      lacks "$x1prompt" ;;
    ends)
      lacks "$x1prompt"
      # Loaded twice (at first and blank after Esc), never reopened.
      [ "$(grep -c $'^340\t100\t1\t15\t...$' "$log")" -eq 2 ] || fail "the field was reopened" ;;
  esac
done <<'TABLE'
99|accepted| 99
2|accepted| 2
2.5|accepted| 2
3.5|accepted| 4
100|reopened| 10
150|reopened| 15
1|reopened| 1 
1E9|reopened| 10
1E5|reopened| 10
0|ends|
-5|ends|
abc|ends|
|ends|
TABLE

# An empty field ends the program at once.
session empty '{f10}'
ended 0
lacks "$x1prompt"

# Ctrl+Break is taken between the program's steps: after the field, before X1.
session break '{ctrl-break}{enter}1{enter}'
ended 0
lacks "$x1prompt"
grep -qF "*Break*" "$shots/out" || fail "no *Break* report"

# The end point: a negative value reopens the field with its double form,
# zero ends the program, a positive value is drawn back in its converted form.
session x1 '{enter}-1{enter}{esc}2.5{enter}-.5{enter}{esc}.75{enter}{esc}'
ended 0
has "$x1prompt" 2
has "$(line 125 150 1 15 '-1           ')" 1
has "$(line 125 150 1 15 ' 2.5')" 1
has "$(line 125 170 1 15 '-.5          ')" 1
has "$(line 125 170 1 15 ' .75')" 1
has "$y1prompt" 2
has "$replayprompt" 1
# Coordinates beyond what the picture's windows can hold reopen the field too;
# 1E+38 is the largest accepted.
session large '{enter}1E40{enter}{esc}1E38{enter}1E999{enter}{esc}1D38{enter}{esc}'
ended 0
has "$x1prompt" 2
has "$(line 125 150 1 15 ' 1D+40       ')" 1
has "$(line 125 150 1 15 ' 1D+38')" 1
has "$(line 125 170 1 15 '1E999        ')" 1
has "$(line 125 170 1 15 ' 1D+38')" 1
has "$replayprompt" 1
# A reopened field shows nothing that, accepted as it stands, reads as another
# number: 1E39 (whose 16-digit form 9.999999999999999D+38 the field would cut to
# 9.9999999999) comes back as 1D+39 and Enter refuses it again. An accepted
# value is drawn in its double form and kept in one the field shows whole on
# the next title screen: the shortest that reads as the same number, or as typed.
session cut '{enter}1E39{enter}{enter}{esc}1.2345678E-20{enter}{esc}0.0823495{enter}{enter}{enter}x{enter}{enter}{f10}'
ended 0
has "$(line 125 150 1 15 ' 1D+39       ')" 2
lacks "$(line 125 150 1 15 ' 9.9999999999')"
has "$x1prompt" 4
has "$(line 125 150 1 15 ' 1.2345678D-20')" 2
has "$(line 125 170 1 15 ' 8.234950000000001D-02')" 1
has "$(line 125 150 1 15 '1.2345678E-20')" 1
has "$(line 125 170 1 15 ' 8.23495D-02 ')" 1
session x1zero '{enter}0{enter}'
ended 0
lacks "$y1prompt"
session y1zero '{enter}1{enter}{f10}'
ended 0
lacks "$replayprompt"

# The choices: any key but Enter and Esc switches, Enter takes, Esc ends.
session choices '{enter}1{enter}1{enter}{right}x{left}{enter}{down}{enter}{esc}'
ended 0
has "$(line 335 220 0 15 "$yes")" 2
has "$(line 380 220 0 15 "$no")" 2
has "$(line 500 270 0 15 "$cone")" 1
lacks 'S ='
session shapeesc '{enter}1{enter}1{enter}{enter}{esc}'
ended 0
has "$shapeprompt" 1
[ "$(lastline)" = "$(line 500 270 1 1 "$cone")" ] || fail "drawn after Esc: $(lastline)"
grep -q $'^50\t90\t' "$log" && fail "a search started"

finish
